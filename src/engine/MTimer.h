#pragma once

#include <QDateTime>
#include <optional>

// The instant that the date codes of one expansion print. It is read from the
// clock at the first code or shift of a build and moved by the shift tags in
// their order. Each build has its own, so every code of one expansion (nested
// ones included) shows the same moment and no shift reaches the next build.
class MTimer
{
public:
    // The build's date, read from the clock (in local time) at the first call.
    QDateTime curentTime();
    // Adds the amount in the unit (H, M, S hours, minutes, seconds; Y or y years; d days; m months) to the
    // date. Another unit, or an amount whose result cannot be represented, leaves the date as it is.
    void shiftDateOn(qint64 amount, QChar withTimeCode);
    // The text of one date or time code letter for the date; a letter without a code gives itself back.
    QString replaceTimeCode(QChar code);

private:
    std::optional<QDateTime> m_date;
};
