#pragma once

#include <QString>

// One mark-up tag found at a "%" of an expansion. The body is the text
// between the tag's head and its closing "%" (for the tags that have one).
struct SnippetTag
{
    enum Kind : int {
        Error = -1,
        CursorMark = 0, // "%|"
        Percent = 1, // "%%"
        TimeCode = 2, // "%d" and the other date and time letters
        NestedShortcut = 3, // "%shortcut:NAME%"
        FormattedTime = 4, // "%formatedTime:BODY%"
        DateShift = 5, // "%@BODY%"
    };

    static inline const QString ShortcutWord = QStringLiteral("shortcut");
    static inline const QString FormattedTimeWord = QStringLiteral("formatedTime");
    static inline const QString TimeCodeLetters = QStringLiteral("HMSYZdmzNn");

    Kind kind = Error;
    qsizetype start = 0; // index of the body's first character
    qsizetype length = 0; // length of the body
    int closed = 0; // 1 when the tag ends with its own "%"

    qsizetype end() const { return start + length + closed; }

    // The tag whose "%" stands at the index of the text.
    static SnippetTag scan(const QString &text, qsizetype percent);
    // How far the next "%" stands from the index: the length of a body starting there; 0 when there is
    // none, or the index lies outside the text.
    static qsizetype distanceToPercent(const QString &text, qsizetype index);
};
