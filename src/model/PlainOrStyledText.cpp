/*
 * Implements the plain-or-styled variant. Each method checks for the styled alternative first and
 * otherwise works on the plain QString, so results keep the kind the text had. fromContents()
 * turns clipboard data into such a text and prefers HTML to plain text.
 */
#include "PlainOrStyledText.h"

#include <QStringDecoder>
#include <algorithm>

const QString &PlainOrStyledText::string() const
{
    if (const StyledText *text = styled())
        return text->string();
    // The variant always holds one of its two alternatives, so plain() is non-null once styled()
    // is null.
    return *plain();
}

QString PlainOrStyledText::convertToString() const
{
    if (const StyledText *text = styled())
        return text->convertToString();
    return *plain();
}

StyledText PlainOrStyledText::toStyled() const
{
    if (const StyledText *text = styled())
        return *text;
    return StyledText(*plain());
}

PlainOrStyledText PlainOrStyledText::withoutNul() const
{
    if (const StyledText *text = styled())
        return text->withoutNul();
    return StyledText::withoutNul(*plain());
}

void PlainOrStyledText::append(const QString &text)
{
    if (StyledText *styledText = std::get_if<StyledText>(&m_text))
        styledText->append(text);
    else
        std::get<QString>(m_text) += text;
}

PlainOrStyledText PlainOrStyledText::chopped(qsizetype count) const
{
    // Kept is clamped at 0, so chopping 5 characters from a 3-character text gives an empty text
    // rather than a negative length.
    const qsizetype kept = std::max<qsizetype>(0, length() - count);
    if (const StyledText *styledText = styled())
        return styledText->substring(0, kept);
    return plain()->left(kept);
}

std::optional<PlainOrStyledText> PlainOrStyledText::fromContents(const PasteboardContents &contents)
{
    const QByteArray html = contents.data(PasteboardContents::HtmlType);
    if (!html.isEmpty()) {
        // Some programs offer HTML in UTF-16, with a byte order mark.
        QStringDecoder decoder = QStringDecoder::decoderForHtml(html);
        // When decoderForHtml finds no usable encoding, the bytes are read as UTF-8.
        const StyledText styled
            = StyledText::fromHtml(decoder.isValid() ? decoder.decode(html) : QString::fromUtf8(html));
        // HTML holding no text falls through to the plain types, so fromContents never returns an
        // empty styled text.
        if (!styled.isEmpty())
            return styled;
    }
    // The UTF-8 plain type is tried before the generic one, and both are decoded as UTF-8.
    for (const QString &type : { PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType }) {
        if (contents.contains(type))
            return QString::fromUtf8(contents.data(type));
    }
    return std::nullopt;
}
