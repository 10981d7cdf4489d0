#pragma once

#include "foundation/StyledText.h"
#include "platform/PasteboardContents.h"

#include <QString>
#include <optional>
#include <variant>

// A text that is either plain or styled: an expansion, a clip, a note, a
// menu pick. Which of the two it is matters (a plain expansion is pasted as
// plain text), so the kind is kept rather than always promoting to styled.
// Lengths and indexes count UTF-16 units of the characters.
class PlainOrStyledText
{
public:
    // The types fromContents() reads, the styled one first.
    static inline const QStringList ContentTypes = { PasteboardContents::HtmlType,
        PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType };

    PlainOrStyledText() = default;
    PlainOrStyledText(const QString &plain)
        : m_text(plain)
    { }
    PlainOrStyledText(const StyledText &styled)
        : m_text(styled)
    { }

    bool isStyled() const { return std::holds_alternative<StyledText>(m_text); }
    // The text of the one kind, or null for the other.
    const QString *plain() const { return std::get_if<QString>(&m_text); }
    const StyledText *styled() const { return std::get_if<StyledText>(&m_text); }

    // The characters; for styled text a picture is its one attachment character.
    const QString &string() const;
    qsizetype length() const { return string().size(); }
    bool isEmpty() const { return string().isEmpty(); }

    // The plain text; a picture is written as its file name in parentheses before its attachment character.
    QString convertToString() const;
    // Appends characters; in styled text they continue the style of the last character.
    void append(const QString &text);
    // The text of the same kind without its last `count` characters.
    PlainOrStyledText chopped(qsizetype count) const;

    // The text of the same kind with every NUL character dropped.
    PlainOrStyledText withoutNul() const;

    // Styled text as it is; plain text as styled text without attributes.
    StyledText toStyled() const;

    // The text of clipboard or selection contents: styled when they offer HTML holding any text, else
    // their plain text; absent when they hold neither.
    static std::optional<PlainOrStyledText> fromContents(const PasteboardContents &contents);

    bool operator==(const PlainOrStyledText &other) const = default;

private:
    std::variant<QString, StyledText> m_text;
};
