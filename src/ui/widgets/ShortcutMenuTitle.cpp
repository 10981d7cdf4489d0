/*
 * Builds the one-line title of a shortcut menu item from a label, an abbreviation and an
 * expansion, keeping the three within Limit UTF-16 units. It also prepares texts for menu use by
 * flattening line breaks and tabs, cutting without splitting a surrogate pair, and escaping "&".
 */
#include "ShortcutMenuTitle.h"

ShortcutMenuTitle ShortcutMenuTitle::compose(
    const std::optional<QString> &label, const QString &abbreviation, const QString &expansion)
{
    // Worked example with Limit 50, a label of 10, an abbreviation of 20 and an expansion of 30:
    // the label fits and label plus abbreviation is 30, but the total is 60, so the expansion is
    // cut to 50 - 10 - 20 = 20.
    QString l = label.value_or(QString());
    QString a = abbreviation;
    QString e = expansion;
    // Only one of the three is cut: the first whose end passes the limit.
    if (label && l.size() > Limit)
        l = cut(l, Limit);
    else if (l.size() + a.size() > Limit)
        a = cut(a, Limit - l.size());
    else if (l.size() + a.size() + e.size() > Limit)
        e = cut(e, Limit - l.size() - a.size());
    // The two joining spaces are added after the cut, so they do not count against Limit.
    return { label ? l + QLatin1Char(' ') : QString(), a, QLatin1Char(' ') + e };
}

QString ShortcutMenuTitle::oneLine(const QString &text)
{
    QString line = text;
    line.replace(QLatin1Char('\n'), QLatin1Char(' ')).replace(QLatin1Char('\t'), QLatin1Char(' '));
    return line.replace(QStringLiteral("  "), QStringLiteral(" "));
}

QString ShortcutMenuTitle::cut(const QString &text, qsizetype length)
{
    if (length >= text.size())
        return text;
    // For example, a length of 5, where units 4 and 5 form one surrogate pair, gives the first 4
    // units.
    if (length > 0 && text.at(length - 1).isHighSurrogate() && text.at(length).isLowSurrogate())
        --length;
    // A negative length gives an empty text.
    return text.left(std::max<qsizetype>(length, 0));
}

QString ShortcutMenuTitle::menuText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&")).replace(QLatin1Char('\t'), QLatin1Char(' '));
}
