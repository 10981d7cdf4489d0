#pragma once

#include <QDateTime>

#include <libical/ical.h>

// Converts between libical's times and QDateTime. A time in UTC or with a
// zone Qt knows keeps its instant; a floating time and a date are local.
namespace IcalTime {

QDateTime toDateTime(const icaltimetype &time, const char *zoneId = nullptr);
// The time of a property (DUE, DTSTART, ...), read with its TZID parameter; invalid without a time.
QDateTime propertyDateTime(icalproperty *property);
icaltimetype utc(const QDateTime &dateTime);
// The local wall-clock time, without a zone: what recurrence rules count in.
icaltimetype floating(const QDateTime &dateTime);

} // namespace IcalTime
