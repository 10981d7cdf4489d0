/*
 * Counts a string in code points, through a UTF-32 copy, and in grapheme clusters by walking Qt's
 * boundaries, and finds where its last clusters begin.
 */
#include "TextCounts.h"

#include <QTextBoundaryFinder>
#include <algorithm>

int TextCounts::codePoints(const QString &text)
{
    return int(text.toStdU32String().size());
}

int TextCounts::graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // Each boundary after the start closes one cluster; -1 past the end stops the loop.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

qsizetype TextCounts::startOfLastGraphemes(const QString &text, int graphemes)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.toEnd();
    qsizetype start = text.size();
    // The start > 0 test stops early at the string's start.
    for (int i = 0; i < graphemes && start > 0; ++i)
        start = finder.toPreviousBoundary();
    return std::max<qsizetype>(start, 0);
}
