#pragma once

#include <array>
#include <cstdint>
#include <xkbcommon/xkbcommon.h>

// The modifier state to read a recorded key with.
//
// The X server stamps a recorded key with the state the keyboard had when the
// key came in. While a grab freezes the keyboard (see
// KeySender::holdTypedKeys()), keys come in but are applied only when it
// thaws, so every key recorded meanwhile carries the state from before the
// freeze: the "D" of Shift+d would read as "d". A stamp that equals the one
// before cannot tell a frozen key from a live one, so such a key gets the
// state that the modifier keys recorded since give; a changed stamp is the
// server's own word and is taken as it is.
class RecordedKeyState
{
public:
    explicit RecordedKeyState(xkb_keymap *keymap);

    // Takes every recorded key press and release, in order; gives the state
    // (modifier bits, buttons and keyboard group) a press is read with.
    std::uint16_t apply(std::uint8_t keycode, bool press, std::uint16_t stamp);

private:
    // The X modifier bits a key sets while held, and those it toggles.
    struct ModifierBits
    {
        std::uint8_t held = 0;
        std::uint8_t locked = 0;
    };

    std::array<ModifierBits, 256> m_bits {};
    bool m_started = false;
    std::uint16_t m_stamp = 0;
    std::uint16_t m_state = 0;
};
