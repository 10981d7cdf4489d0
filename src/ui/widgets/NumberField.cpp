/*
 * A narrow line edit for a 16-bit setting: value() reads its text through parsed(), and setValue()
 * writes the number back in decimal.
 */
#include "NumberField.h"

#include <limits>

NumberField::NumberField(const QString &accessibleName, QWidget *parent)
    : QLineEdit(parent)
{
    setAccessibleName(accessibleName);
    setMaximumWidth(fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 16);
}

quint16 NumberField::parsed(const QString &text)
{
    qsizetype at = 0;
    while (at < text.size() && text.at(at).isSpace())
        ++at;
    bool negative = false;
    if (at < text.size() && (text.at(at) == u'-' || text.at(at) == u'+'))
        negative = text.at(at++) == u'-';
    qint64 magnitude = 0;
    constexpr qint64 Limit = qint64(std::numeric_limits<qint32>::max()) + 1;
    for (; at < text.size() && text.at(at) >= u'0' && text.at(at) <= u'9'; ++at)
        magnitude = qMin(magnitude * 10 + (text.at(at).unicode() - u'0'), Limit);
    const qint64 bounded = negative ? qMax(-magnitude, qint64(std::numeric_limits<qint32>::min()))
                                    : qMin(magnitude, qint64(std::numeric_limits<qint32>::max()));
    // The cast to 64-bit unsigned keeps the two's complement bits, so masking the low 16 turns -1
    // into 65535.
    return quint16(quint64(bounded) & 0xFFFF);
}

void NumberField::setValue(quint16 value)
{
    setText(QString::number(value));
}
