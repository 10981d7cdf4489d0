/*
 * Keeps the schedule as five switches in MSettings and works out the dates of the next backup.
 * nextDate serves a newly chosen schedule or time of day, and dateAfterRun serves the end of a
 * scheduled run. Both go through onePeriodLater, which steps the calendar day while keeping the
 * hour, the minute and the zone of the date it counts from.
 */
#include "BackupSchedule.h"

#include "model/MSettings.h"

namespace {

// The date the month's number and the day would give if days beyond the
// month's end carried into the next month.
QDate lenientDate(int year, int month, int day)
{
    // December 15 asks for month 13: the year goes up by one and the month becomes 12 % 12 + 1 =
    // 1, which gives January 15.
    year += (month - 1) / 12;
    month = (month - 1) % 12 + 1;
    return QDate(year, month, 1).addDays(day - 1);
}

QDateTime atMinute(const QDate &date, const QDateTime &like)
{
    const QTime time = like.time();
    // Seconds are dropped, and the zone of like is kept, so a daylight-saving change leaves the
    // wall-clock time as it was.
    return QDateTime(date, QTime(time.hour(), time.minute()), like.timeZone());
}

} // namespace

BackupSchedule::Kind BackupSchedule::current()
{
    const MSettings &settings = MSettings::instance();
    if (settings.bDaily())
        return Daily;
    if (settings.bWeekly())
        return Weekly;
    if (settings.bMonthly())
        return Monthly;
    // Manual is tested last; with no switch on at all, the answer is Off.
    return settings.bManual() ? Manual : Off;
}

void BackupSchedule::setCurrent(Kind kind)
{
    MSettings &settings = MSettings::instance();
    settings.setBOff(kind == Off);
    settings.setBManual(kind == Manual);
    settings.setBDaily(kind == Daily);
    settings.setBWeekly(kind == Weekly);
    settings.setBMonthly(kind == Monthly);
}

QDateTime BackupSchedule::nextDate(Kind kind, QTime timeOfDay, const QDateTime &now)
{
    if (!isPeriodic(kind))
        return {};
    // Seconds in timeOfDay are dropped here as well.
    const QDateTime today(now.date(), QTime(timeOfDay.hour(), timeOfDay.minute()), now.timeZone());
    return kind == Daily ? today : onePeriodLater(kind, today);
}

QDateTime BackupSchedule::dateAfterRun(Kind kind, const QDateTime &date, bool success, const QTimeZone &zone)
{
    // An invalid date or a non-periodic schedule comes back unchanged.
    if (!isPeriodic(kind) || !date.isValid())
        return date;
    // A failed Monthly run due May 5 at 9:00 is counted as Daily and comes back as May 6 at 9:00.
    return onePeriodLater(success ? kind : Daily, date.toTimeZone(zone));
}

QDateTime BackupSchedule::onePeriodLater(Kind kind, const QDateTime &date)
{
    const QDate day = date.date();
    switch (kind) {
    case Daily:
        return atMinute(day.addDays(1), date);
    case Weekly:
        return atMinute(day.addDays(7), date);
    case Monthly:
        return atMinute(lenientDate(day.year(), day.month() + 1, day.day()), date);
    default:
        return date;
    }
}
