#include "DurationFormatter.h"

#include <QApplication>
#include <QRegularExpression>

namespace {

// The number the text starts with (after white space and a sign) and whether it is all of the text; 0 when
// it starts with none. A number too large for 64 bits counts as the largest.
struct LeadingInteger
{
    qint64 value = 0;
    bool whole = false;
};

LeadingInteger leadingInteger(const QString &text)
{
    static const QRegularExpression number(QStringLiteral(R"(^\s*([+-]?)([0-9]+))"));
    const QRegularExpressionMatch match = number.match(text);
    if (!match.hasMatch())
        return {};
    bool fits = false;
    const qint64 magnitude = match.captured(2).toLongLong(&fits);
    const qint64 value = fits ? magnitude : std::numeric_limits<qint64>::max();
    return { match.captured(1) == u"-" ? -value : value, match.capturedLength() == text.size() };
}

} // namespace

DurationFormatter::DurationFormatter(QObject *parent, Beep beep)
    : QValidator(parent)
    , m_beep(beep ? std::move(beep) : Beep(&QApplication::beep))
{ }

QValidator::State DurationFormatter::validate(QString &input, int &) const
{
    if (input.isEmpty())
        return Acceptable;
    const LeadingInteger number = leadingInteger(input);
    if (number.value <= 0)
        return Invalid;
    if (number.whole)
        return number.value < Limit ? Acceptable : Invalid;
    m_beep();
    return Invalid;
}
