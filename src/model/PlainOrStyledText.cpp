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
