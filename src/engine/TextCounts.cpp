#include "TextCounts.h"

#include <QTextBoundaryFinder>

int TextCounts::codePoints(const QString &text)
{
    return int(text.toStdU32String().size());
}

int TextCounts::graphemes(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}
