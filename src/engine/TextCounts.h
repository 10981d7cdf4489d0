#pragma once

#include <QString>

// How far keys move in the application in front: a Delete erases one code
// point (never half of a surrogate pair) and an arrow key moves over one
// character as the reader sees it (a grapheme cluster).
namespace TextCounts {
int codePoints(const QString &text);
int graphemes(const QString &text);
} // namespace TextCounts
