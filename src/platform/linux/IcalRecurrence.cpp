// The recurrence rules of reminders, counted by libical's iterator.
#include "platform/ReminderRecurrence.h"
#include "platform/linux/IcalTime.h"

#include <memory>

namespace {

// A rule without end runs for ever: the dates are looked at up to this many per rule.
constexpr int MaximumSteps = 100'000;

struct IteratorFree
{
    void operator()(icalrecur_iterator *iterator) const { icalrecur_iterator_free(iterator); }
};

// Calls `take` with each date of the rule from `first` on, until it answers false.
template<class Take> void eachDate(const QString &rule, const QDateTime &first, Take take)
{
    const icalrecurrencetype recurrence = icalrecurrencetype_from_string(rule.toUtf8().constData());
    if (recurrence.freq == ICAL_NO_RECURRENCE)
        return;
    const std::unique_ptr<icalrecur_iterator, IteratorFree> iterator(
        icalrecur_iterator_new(recurrence, IcalTime::floating(first)));
    if (!iterator)
        return;
    for (int step = 0; step < MaximumSteps; ++step) {
        const icaltimetype next = icalrecur_iterator_next(iterator.get());
        if (icaltime_is_null_time(next) || !take(IcalTime::toDateTime(next)))
            return;
    }
}

} // namespace

namespace ReminderRecurrence {

QDateTime lastDateBetween(
    const QStringList &rules, const QDateTime &first, const QDateTime &after, const QDateTime &until)
{
    QDateTime last = first > after && first <= until ? first : QDateTime();
    for (const QString &rule : rules) {
        eachDate(rule, first, [&](const QDateTime &date) {
            if (date > until)
                return false;
            if (date > after && (!last.isValid() || date > last))
                last = date;
            return true;
        });
    }
    return last;
}

QDateTime nextDateAfter(const QStringList &rules, const QDateTime &first, const QDateTime &after)
{
    QDateTime next = first > after ? first : QDateTime();
    for (const QString &rule : rules) {
        eachDate(rule, first, [&](const QDateTime &date) {
            if (date <= after)
                return true;
            if (!next.isValid() || date < next)
                next = date;
            return false;
        });
    }
    return next;
}

} // namespace ReminderRecurrence
