#pragma once

#include "model/PlainOrStyledText.h"
#include "platform/PasteboardContents.h"

// What the clipboard offers for a text the engine pastes: plain text, and
// styled text without any style, as plain text; styled text as markup and
// plain text, and a picture that is the whole text also as an image.
namespace PastedContents {
PasteboardContents of(const PlainOrStyledText &text);
} // namespace PastedContents
