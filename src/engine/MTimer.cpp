#include "MTimer.h"

#include "platform/Clock.h"

#include <QLocale>
#include <limits>

namespace {

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// "+hhmm" or "-hhmm".
QString utcOffset(const QDateTime &date)
{
    const int offset = date.offsetFromUtc();
    const int minutes = qAbs(offset) / 60;
    return (offset < 0 ? QStringLiteral("-") : QStringLiteral("+")) + twoDigits(minutes / 60)
        + twoDigits(minutes % 60);
}

QString yearText(int year)
{
    return year < 0 ? QStringLiteral("-%1").arg(-year, 4, 10, QLatin1Char('0'))
                    : QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

// The longest a step of the unit can last, in seconds; 0 for a letter that is no unit.
qint64 longestStep(QChar unit)
{
    switch (unit.unicode()) {
    case 'S':
        return 1;
    case 'M':
        return 60;
    case 'H':
        return 3600;
    case 'd':
        return 86400;
    case 'm':
        return qint64(31) * 86400;
    case 'Y':
    case 'y':
        return qint64(366) * 86400;
    default:
        return 0;
    }
}

// Whether a shift can land inside the range of dates that the calendar represents (about 292 million years
// each way): a larger amount overflows, and is refused before any arithmetic is done with it.
bool shiftInRange(qint64 amount, QChar unit)
{
    constexpr qint64 maxSeconds = std::numeric_limits<qint64>::max() / 1000 / 2;
    qint64 seconds = 0;
    return !__builtin_mul_overflow(amount, longestStep(unit), &seconds) && seconds >= -maxSeconds
        && seconds <= maxSeconds;
}

// The date moved by the amount in the unit; the date itself for a letter that is no unit.
QDateTime shifted(const QDateTime &date, qint64 amount, QChar unit)
{
    switch (unit.unicode()) {
    case 'Y':
    case 'y':
        return date.addYears(int(amount));
    case 'm':
        return date.addMonths(int(amount));
    case 'd':
        return date.addDays(amount);
    case 'H':
        return date.addSecs(amount * 3600);
    case 'M':
        return date.addSecs(amount * 60);
    case 'S':
        return date.addSecs(amount);
    default:
        return date;
    }
}

} // namespace

QDateTime MTimer::curentTime()
{
    if (!m_date)
        m_date = Platform::get<Clock>().now().toLocalTime();
    return *m_date;
}

void MTimer::shiftDateOn(qint64 amount, QChar withTimeCode)
{
    const QDateTime now = curentTime();
    if (!shiftInRange(amount, withTimeCode))
        return;
    const QDateTime date = shifted(now, amount, withTimeCode);
    if (date.isValid())
        m_date = date;
}

QString MTimer::replaceTimeCode(QChar code)
{
    static const QString codes = QStringLiteral("YmdHMSzZNn");
    if (!codes.contains(code))
        return QString(code);
    const QDateTime date = curentTime();
    switch (code.unicode()) {
    case 'Y':
        return yearText(date.date().year());
    case 'm':
        return twoDigits(date.date().month());
    case 'd':
        return twoDigits(date.date().day());
    case 'H':
        return twoDigits(date.time().hour());
    case 'M':
        return twoDigits(date.time().minute());
    case 'S':
        return twoDigits(date.time().second());
    case 'z':
        return utcOffset(date);
    case 'Z':
        return date.timeZoneAbbreviation();
    case 'N':
        return QLocale::system().monthName(date.date().month(), QLocale::LongFormat);
    default: // 'n'
        return QLocale::system().monthName(date.date().month(), QLocale::ShortFormat);
    }
}
