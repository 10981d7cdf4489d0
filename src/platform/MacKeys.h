#pragma once

#include <QChar>
#include <cstdint>

// The key vocabulary the engine works in: virtual key codes, modifier flag
// bits and the texts of special keys. Only the X11 layer translates to and
// from X keysyms; everything above it speaks these values.
namespace MacKeys {

using KeyCode = std::uint16_t;
using Flags = std::uint64_t;

// Virtual key codes.
constexpr KeyCode A = 0;
constexpr KeyCode C = 8;
constexpr KeyCode V = 9;
constexpr KeyCode W = 13;
constexpr KeyCode X = 7;
constexpr KeyCode Return = 36;
constexpr KeyCode Tab = 48;
constexpr KeyCode Space = 49;
constexpr KeyCode Delete = 51; // Linux BackSpace
constexpr KeyCode Escape = 53;
constexpr KeyCode Home = 115;
constexpr KeyCode PageUp = 116;
constexpr KeyCode ForwardDelete = 117; // Linux Delete
constexpr KeyCode End = 119;
constexpr KeyCode PageDown = 121;
constexpr KeyCode LeftArrow = 123;
constexpr KeyCode RightArrow = 124;
constexpr KeyCode DownArrow = 125;
constexpr KeyCode UpArrow = 126;

// Modifier flag bits: Command is Ctrl, Option is Alt, Control is Super.
constexpr Flags Shift = 0x20000;
constexpr Flags Control = 0x40000;
constexpr Flags Option = 0x80000;
constexpr Flags Command = 0x100000;
constexpr Flags ModifierMask = Shift | Control | Option | Command;

// Texts of special keys.
constexpr QChar DeleteText = QChar(0x007F);
constexpr QChar ForwardDeleteText = QChar(0xF728);
constexpr QChar LeftArrowText = QChar(0xF702);
constexpr QChar RightArrowText = QChar(0xF703);
constexpr QChar UpArrowText = QChar(0xF700);
constexpr QChar DownArrowText = QChar(0xF701);

} // namespace MacKeys
