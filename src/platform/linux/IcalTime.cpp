/*
 * Turns libical times into local QDateTimes and back. A UTC time, or one whose TZID Qt knows, is
 * converted to the same instant in local time. A date, a floating time or an unknown zone keeps
 * its wall-clock fields and reads them as local time.
 */
#include "IcalTime.h"

#include <QTimeZone>

namespace IcalTime {

QDateTime toDateTime(const icaltimetype &time, const char *zoneId)
{
    if (icaltime_is_null_time(time))
        return {};
    const QDate date(time.year, time.month, time.day);
    if (time.is_date)
        return QDateTime(date, QTime(0, 0));
    const QTime clock(time.hour, time.minute, time.second);
    if (icaltime_is_utc(time))
        return QDateTime(date, clock, QTimeZone::utc()).toLocalTime();
    // An unknown TZID falls through to a floating local time rather than giving an invalid result.
    if (zoneId) {
        const QTimeZone zone { QByteArray(zoneId) };
        if (zone.isValid())
            return QDateTime(date, clock, zone).toLocalTime();
    }
    return QDateTime(date, clock);
}

QDateTime propertyDateTime(icalproperty *property)
{
    if (!property)
        return {};
    icalparameter *zone = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    return toDateTime(icalvalue_get_datetime(icalproperty_get_value(property)),
        zone ? icalparameter_get_tzid(zone) : nullptr);
}

icaltimetype utc(const QDateTime &dateTime)
{
    // The conversion goes through whole epoch seconds, so any milliseconds are dropped.
    return icaltime_from_timet_with_zone(
        time_t(dateTime.toSecsSinceEpoch()), 0, icaltimezone_get_utc_timezone());
}

icaltimetype floating(const QDateTime &dateTime)
{
    const QDateTime local = dateTime.toLocalTime();
    // Starting from the null time leaves every field not set below at the null time's values, so
    // the result carries no zone.
    icaltimetype time = icaltime_null_time();
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    time.hour = local.time().hour();
    time.minute = local.time().minute();
    time.second = local.time().second();
    return time;
}

} // namespace IcalTime
