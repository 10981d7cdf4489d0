#pragma once

#include <QChar>
#include <cstdint>

// The key vocabulary the engine works in: virtual key codes, modifier flag
// bits and the texts of special keys. Only the X11 layer translates to and
// from X keysyms; everything above it speaks these values.
namespace MacKeys {

using KeyCode = std::uint16_t;
using Flags = std::uint64_t;

// Virtual key codes. They name physical keys by their place on a US
// keyboard; NoKey stands for a key that has no code here (media keys, ...).
constexpr KeyCode NoKey = 0xFFFF;

constexpr KeyCode A = 0;
constexpr KeyCode S = 1;
constexpr KeyCode D = 2;
constexpr KeyCode F = 3;
constexpr KeyCode H = 4;
constexpr KeyCode G = 5;
constexpr KeyCode Z = 6;
constexpr KeyCode X = 7;
constexpr KeyCode C = 8;
constexpr KeyCode V = 9;
constexpr KeyCode IsoSection = 10; // the extra key beside the left Shift of ISO keyboards
constexpr KeyCode B = 11;
constexpr KeyCode Q = 12;
constexpr KeyCode W = 13;
constexpr KeyCode E = 14;
constexpr KeyCode R = 15;
constexpr KeyCode Y = 16;
constexpr KeyCode T = 17;
constexpr KeyCode Digit1 = 18;
constexpr KeyCode Digit2 = 19;
constexpr KeyCode Digit3 = 20;
constexpr KeyCode Digit4 = 21;
constexpr KeyCode Digit6 = 22;
constexpr KeyCode Digit5 = 23;
constexpr KeyCode Equal = 24;
constexpr KeyCode Digit9 = 25;
constexpr KeyCode Digit7 = 26;
constexpr KeyCode Minus = 27;
constexpr KeyCode Digit8 = 28;
constexpr KeyCode Digit0 = 29;
constexpr KeyCode RightBracket = 30;
constexpr KeyCode O = 31;
constexpr KeyCode U = 32;
constexpr KeyCode LeftBracket = 33;
constexpr KeyCode I = 34;
constexpr KeyCode P = 35;
constexpr KeyCode Return = 36;
constexpr KeyCode L = 37;
constexpr KeyCode J = 38;
constexpr KeyCode Quote = 39;
constexpr KeyCode K = 40;
constexpr KeyCode Semicolon = 41;
constexpr KeyCode Backslash = 42;
constexpr KeyCode Comma = 43;
constexpr KeyCode Slash = 44;
constexpr KeyCode N = 45;
constexpr KeyCode M = 46;
constexpr KeyCode Period = 47;
constexpr KeyCode Tab = 48;
constexpr KeyCode Space = 49;
constexpr KeyCode Grave = 50;
constexpr KeyCode Delete = 51; // Linux BackSpace
constexpr KeyCode Escape = 53;
constexpr KeyCode KeypadDecimal = 65;
constexpr KeyCode KeypadMultiply = 67;
constexpr KeyCode KeypadPlus = 69;
constexpr KeyCode KeypadDivide = 75;
constexpr KeyCode KeypadEnter = 76;
constexpr KeyCode KeypadMinus = 78;
constexpr KeyCode KeypadEquals = 81;
constexpr KeyCode Keypad0 = 82;
constexpr KeyCode Keypad1 = 83;
constexpr KeyCode Keypad2 = 84;
constexpr KeyCode Keypad3 = 85;
constexpr KeyCode Keypad4 = 86;
constexpr KeyCode Keypad5 = 87;
constexpr KeyCode Keypad6 = 88;
constexpr KeyCode Keypad7 = 89;
constexpr KeyCode Keypad8 = 91;
constexpr KeyCode Keypad9 = 92;
constexpr KeyCode F1 = 122;
constexpr KeyCode F2 = 120;
constexpr KeyCode F3 = 99;
constexpr KeyCode F4 = 118;
constexpr KeyCode F5 = 96;
constexpr KeyCode F6 = 97;
constexpr KeyCode F7 = 98;
constexpr KeyCode F8 = 100;
constexpr KeyCode F9 = 101;
constexpr KeyCode F10 = 109;
constexpr KeyCode F11 = 103;
constexpr KeyCode F12 = 111;
constexpr KeyCode Help = 114; // Linux Insert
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
constexpr QChar F1Text = QChar(0xF704); // F2 to F12 follow in order
constexpr QChar HelpText = QChar(0xF746);
constexpr QChar HomeText = QChar(0xF729);
constexpr QChar EndText = QChar(0xF72B);
constexpr QChar PageUpText = QChar(0xF72C);
constexpr QChar PageDownText = QChar(0xF72D);
constexpr QChar KeypadEnterText = QChar(0x0003);
constexpr QChar BackTabText = QChar(0x0019); // Shift+Tab

} // namespace MacKeys
