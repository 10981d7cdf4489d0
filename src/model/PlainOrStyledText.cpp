#include "PlainOrStyledText.h"

const QString &PlainOrStyledText::string() const
{
    if (const StyledText *text = styled())
        return text->string();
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
