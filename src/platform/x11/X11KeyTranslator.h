#pragma once

#include "platform/MacKeys.h"

#include <QString>
#include <cstdint>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

// One key press in the engine's vocabulary.
struct TranslatedKey
{
    MacKeys::KeyCode keyCode = MacKeys::NoKey;
    MacKeys::Flags flags = 0;
    QString text;
    bool isModifier = false; // Shift, Ctrl, AltGr, Caps Lock and the like
};

// Turns X key presses into key codes, flags and the text the keyboard layout
// types, the way an application on that layout would see them: Shift, Caps
// Lock and AltGr choose the character, dead keys compose with the next key.
// Ctrl is Command, so Ctrl+C gives "c" rather than a control character.
//
// It keeps the compose state between presses, so feed it every press in order.
class X11KeyTranslator
{
public:
    // Takes references to the keymap and the compose table; the table may be null.
    X11KeyTranslator(xkb_keymap *keymap, xkb_compose_table *composeTable);
    ~X11KeyTranslator();
    X11KeyTranslator(const X11KeyTranslator &) = delete;
    X11KeyTranslator &operator=(const X11KeyTranslator &) = delete;

    // A press of the X keycode with the X event state (modifier bits and
    // keyboard group) that held when it was pressed.
    TranslatedKey translatePress(xkb_keycode_t keycode, std::uint16_t state);

private:
    MacKeys::KeyCode keyCodeOf(xkb_keycode_t keycode, xkb_keysym_t keysym) const;
    QString layoutText(xkb_keycode_t keycode) const;
    // Feeds the compose state; false when the key is not part of a sequence.
    bool compose(xkb_keysym_t keysym, QString &text);

    xkb_keymap *m_keymap;
    xkb_state *m_state;
    xkb_compose_state *m_compose = nullptr;
};
