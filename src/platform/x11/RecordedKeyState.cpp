#include "RecordedKeyState.h"

#include <memory>

namespace {
// The eight real modifiers come first in a keymap made from an X server, in the order of the X bits.
constexpr xkb_mod_mask_t RealModifiers = 0xFF;
} // namespace

RecordedKeyState::RecordedKeyState(xkb_keymap *keymap)
{
    for (xkb_keycode_t keycode = xkb_keymap_min_keycode(keymap);
         keycode <= xkb_keymap_max_keycode(keymap) && keycode < m_bits.size(); ++keycode) {
        std::unique_ptr<xkb_state, void (*)(xkb_state *)> state(xkb_state_new(keymap), xkb_state_unref);
        if (!state)
            return;
        xkb_state_update_key(state.get(), keycode, XKB_KEY_DOWN);
        // A lock key counts as pressed too while it is down; only its toggle matters.
        const xkb_mod_mask_t locked = xkb_state_serialize_mods(state.get(), XKB_STATE_MODS_LOCKED);
        const xkb_mod_mask_t held = xkb_state_serialize_mods(state.get(), XKB_STATE_MODS_DEPRESSED) & ~locked;
        m_bits[keycode] = { std::uint8_t(held & RealModifiers), std::uint8_t(locked & RealModifiers) };
    }
}

std::uint16_t RecordedKeyState::apply(std::uint8_t keycode, bool press, std::uint16_t stamp)
{
    if (!m_started || stamp != m_stamp) {
        m_started = true;
        m_stamp = stamp;
        m_state = stamp;
    }
    const std::uint16_t state = m_state;
    const ModifierBits bits = m_bits[keycode];
    if (press)
        m_state = (m_state | bits.held) ^ bits.locked;
    else
        m_state &= ~bits.held;
    return state;
}
