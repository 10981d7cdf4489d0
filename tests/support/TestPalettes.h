#pragma once

#include <QPalette>

// The two palettes the colour tests draw menu titles with: dark text on white, and light text on black.
namespace TestPalettes {

QPalette light();
QPalette dark();

} // namespace TestPalettes
