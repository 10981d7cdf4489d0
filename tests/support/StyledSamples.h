#pragma once

#include "foundation/StyledText.h"

// Small styled texts that many tests need.
namespace StyledSamples {
// The text in bold and nothing else.
StyledText bold(const QString &text);
// "a", a picture named pic.png, "b": plain text "a(pic.png)\uFFFCb".
StyledText aPictureB();
} // namespace StyledSamples
