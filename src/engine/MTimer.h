#pragma once

#include <QDateTime>
#include <optional>

// The instant that the date codes of one expansion print. It is read from the
// clock at the first code or shift of a build, moved by the shift tags in
// their order, and dropped when the build ends, so every code of one
// expansion (nested ones included) shows the same moment.
class MTimer
{
public:
    // The cached date, read from the clock (in local time) when nothing is cached.
    static QDateTime curentTime();
    // Adds the amount in the unit (H, M, S hours, minutes, seconds; Y or y years; d days; m months) to the
    // cached date. Another unit, or an amount whose result cannot be represented, leaves the date as it is.
    static void shiftDateOn(qint64 amount, QChar withTimeCode);
    static void clearTime();

private:
    static std::optional<QDateTime> &cached();
};

// The text of one date or time code letter for the cached date; a letter
// without a code gives itself back.
QString replaceTimeCode(QChar code);
