/*
 * Builds the styled texts the tests share: a run made bold through TextAttributes, and a picture
 * placed between two plain pieces.
 */
#include "StyledSamples.h"

StyledText StyledSamples::bold(const QString &text)
{
    TextAttributes attributes;
    attributes.bold = true;
    return StyledText(text, attributes);
}

StyledText StyledSamples::aPictureB()
{
    StyledText text("a");
    text.append(StyledText::fromPicture({ QByteArray("not really a png"), "pic.png" }));
    text.append(StyledText("b"));
    return text;
}
