#include "X11KeyTranslator.h"

#include "X11KeyTable.h"

namespace {
// X event state bits (X.h): the modifiers, and the group in bits 13 and 14.
constexpr std::uint16_t LockMask = 1 << 1;
constexpr std::uint16_t ControlMask = 1 << 2;
constexpr std::uint16_t ModifierBits = 0xFF;
constexpr int GroupShift = 13;
constexpr std::uint16_t GroupBits = 0x3;
} // namespace

X11KeyTranslator::X11KeyTranslator(xkb_keymap *keymap, xkb_compose_table *composeTable)
    : m_keymap(xkb_keymap_ref(keymap))
    , m_state(xkb_state_new(keymap))
{
    if (composeTable)
        m_compose = xkb_compose_state_new(composeTable, XKB_COMPOSE_STATE_NO_FLAGS);
}

X11KeyTranslator::~X11KeyTranslator()
{
    xkb_compose_state_unref(m_compose);
    xkb_state_unref(m_state);
    xkb_keymap_unref(m_keymap);
}

TranslatedKey X11KeyTranslator::translatePress(xkb_keycode_t keycode, std::uint16_t state)
{
    // Ctrl is left out of the layout state: it is Command, which picks no
    // other character. The real modifiers keep their X order in xkbcommon.
    const std::uint16_t modifiers = state & ModifierBits & ~ControlMask;
    xkb_state_update_mask(
        m_state, modifiers & ~LockMask, 0, modifiers & LockMask, 0, 0, (state >> GroupShift) & GroupBits);
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(m_state, keycode);

    TranslatedKey key;
    key.flags = X11KeyTable::flagsForState(state);
    key.isModifier = X11KeyTable::isModifierKeysym(keysym);
    if (key.isModifier)
        return key;
    key.keyCode = keyCodeOf(keycode, keysym);
    const bool shortcut = key.flags & (MacKeys::Command | MacKeys::Control);
    if (shortcut || !compose(keysym, key.text)) {
        key.text = X11KeyTable::specialText(key.keyCode);
        if (keysym == XKB_KEY_ISO_Left_Tab)
            key.text = MacKeys::BackTabText; // layouts type nothing for Shift+Tab
        if (key.text.isEmpty())
            key.text = layoutText(keycode);
    }
    return key;
}

// The keypad follows Num Lock (digits or caret keys); any other key is known
// by its unshifted keysym in the current group, or failing that by its place.
MacKeys::KeyCode X11KeyTranslator::keyCodeOf(xkb_keycode_t keycode, xkb_keysym_t keysym) const
{
    if (X11KeyTable::isKeypadKeysym(keysym))
        return X11KeyTable::keyCodeForKeysym(keysym);
    const xkb_keysym_t *unshifted = nullptr;
    const xkb_layout_index_t layout = xkb_state_key_get_layout(m_state, keycode);
    if (xkb_keymap_key_get_syms_by_level(m_keymap, keycode, layout, 0, &unshifted) > 0) {
        const MacKeys::KeyCode code = X11KeyTable::keyCodeForKeysym(unshifted[0]);
        if (code != MacKeys::NoKey)
            return code;
    }
    return X11KeyTable::keyCodeForKeyName(xkb_keymap_key_get_name(m_keymap, keycode));
}

QString X11KeyTranslator::layoutText(xkb_keycode_t keycode) const
{
    char buffer[64];
    const int length = xkb_state_key_get_utf8(m_state, keycode, buffer, sizeof buffer);
    return QString::fromUtf8(buffer, std::min<int>(length, sizeof buffer - 1));
}

bool X11KeyTranslator::compose(xkb_keysym_t keysym, QString &text)
{
    if (!m_compose || xkb_compose_state_feed(m_compose, keysym) != XKB_COMPOSE_FEED_ACCEPTED)
        return false;
    switch (xkb_compose_state_get_status(m_compose)) {
    case XKB_COMPOSE_NOTHING:
        return false;
    case XKB_COMPOSE_COMPOSING:
        text.clear(); // a dead key types nothing yet
        return true;
    case XKB_COMPOSE_COMPOSED: {
        char buffer[64];
        const int length = xkb_compose_state_get_utf8(m_compose, buffer, sizeof buffer);
        text = QString::fromUtf8(buffer, std::min<int>(length, sizeof buffer - 1));
        xkb_compose_state_reset(m_compose);
        return true;
    }
    case XKB_COMPOSE_CANCELLED:
        // Applications drop the key that breaks a sequence.
        text.clear();
        xkb_compose_state_reset(m_compose);
        return true;
    }
    return false;
}
