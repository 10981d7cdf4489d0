#pragma once

#include <QString>

// How far keys move in the application in front: a Delete erases one code
// point (never half of a surrogate pair) and an arrow key moves over one
// character as the reader sees it (a grapheme cluster).
namespace TextCounts {
int codePoints(const QString &text);
int graphemes(const QString &text);
// The index where the last `graphemes` characters of the text start: the caret's place after that many
// left arrows from the end. 0 when the text has fewer.
qsizetype startOfLastGraphemes(const QString &text, int graphemes);
} // namespace TextCounts
