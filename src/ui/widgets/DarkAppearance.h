#pragma once

#include <QPalette>

// Whether the palette draws light text on a dark window: then the windows colour their own
// texts white rather than black.
inline bool isDarkAppearance(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}
