#pragma once

#include <QDateTime>
#include <QList>
#include <QStringList>

// The dates that recurrence rules ("FREQ=WEEKLY;BYDAY=MO") give from a first
// date on, in local time, so a weekly 9 o'clock stays at 9 o'clock across a
// change of summer time. The first date always counts.
namespace ReminderRecurrence {

// The last date up to and including `until` that comes after `after`; invalid when there is none.
QDateTime lastDateBetween(
    const QStringList &rules, const QDateTime &first, const QDateTime &after, const QDateTime &until);
// The first date after `after`; invalid when the rules end before.
QDateTime nextDateAfter(const QStringList &rules, const QDateTime &first, const QDateTime &after);

} // namespace ReminderRecurrence
