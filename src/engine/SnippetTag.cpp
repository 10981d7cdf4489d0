#include "SnippetTag.h"

namespace {

SnippetTag twoCharacters(SnippetTag::Kind kind, qsizetype percent)
{
    return { kind, percent + 1, 1, 0 };
}

// A tag whose body runs from the index to the next "%"; an error when there is no body or no closing "%".
SnippetTag withBody(SnippetTag::Kind kind, const QString &text, qsizetype bodyStart)
{
    const qsizetype length = SnippetTag::distanceToPercent(text, bodyStart);
    if (length == 0)
        return {};
    return { kind, bodyStart, length, 1 };
}

} // namespace

SnippetTag SnippetTag::scan(const QString &text, qsizetype percent)
{
    if (percent + 1 >= text.size())
        return {};
    const QChar c = text.at(percent + 1);
    if (TimeCodeLetters.contains(c))
        return twoCharacters(TimeCode, percent);
    switch (c.unicode()) {
    case '%':
        return twoCharacters(Percent, percent);
    case '|':
        return twoCharacters(CursorMark, percent);
    case '@':
        return withBody(DateShift, text, percent + 2);
    case 's':
        // The word, then any one character (the insert menu writes ":"), then the name.
        if (QStringView(text).mid(percent + 1, ShortcutWord.size()) != ShortcutWord)
            return {};
        return withBody(NestedShortcut, text, percent + 2 + ShortcutWord.size());
    case 'f':
        if (QStringView(text).mid(percent + 1, FormattedTimeWord.size()) != FormattedTimeWord)
            return {};
        return withBody(FormattedTime, text, percent + 2 + FormattedTimeWord.size());
    default:
        return {};
    }
}

qsizetype SnippetTag::distanceToPercent(const QString &text, qsizetype index)
{
    if (index < 0 || index >= text.size())
        return 0;
    const qsizetype found = text.indexOf(u'%', index);
    return found < 0 ? 0 : found - index;
}
