#pragma once

#include "platform/MacKeys.h"

#include <QString>
#include <cstdint>
#include <vector>
#include <xkbcommon/xkbcommon.h>

// The fixed tables between X keyboard names and the engine's key vocabulary.
//
// A key code is found from a keysym (what the layout puts on the key) or,
// for keys whose keysym has no code here (a Cyrillic letter, a French "&"),
// from the XKB key name, which names the physical place on the keyboard
// ("AB03" is where C sits on a US keyboard). X keycodes themselves are never
// used: they are numbered differently (X keycode 119 is Delete, code 119 End).
class X11KeyTable
{
public:
    // The code of a keysym; letters in either case. NoKey when none.
    static MacKeys::KeyCode keyCodeForKeysym(xkb_keysym_t keysym);
    // The code of the key at the place an XKB key name (such as "AC01") names. NoKey when none.
    static MacKeys::KeyCode keyCodeForKeyName(const char *name);
    // The keysym a US keyboard has on the key, without Shift; XKB_KEY_NoSymbol when none.
    static xkb_keysym_t keysymForKeyCode(MacKeys::KeyCode code);
    // The XKB name of the key's place; nullptr when none.
    static const char *keyNameForKeyCode(MacKeys::KeyCode code);

    // The text a key types whatever the layout (U+007F for Delete, U+F702
    // for the left arrow, ...); empty for keys that type what the layout says.
    static QString specialText(MacKeys::KeyCode code);

    // Modifier bits of an X event state (Shift, Control, Mod1 = Alt, Mod4 =
    // Super) as flags: Ctrl is Command, Alt is Option, Super is Control.
    // Mod5, where AltGr usually sits, gives no flag: it only changes the text.
    static MacKeys::Flags flagsForState(std::uint16_t state);
    // The keysyms of the left-hand modifier keys that make the flags, Shift first.
    static std::vector<xkb_keysym_t> modifierKeysyms(MacKeys::Flags flags);

    // Shift, Ctrl, Alt, Super, AltGr, the lock keys and the like.
    static bool isModifierKeysym(xkb_keysym_t keysym);
    // Caps Lock, Num Lock and the other keys that toggle rather than being held.
    static bool isLockKeysym(xkb_keysym_t keysym);
    static bool isKeypadKeysym(xkb_keysym_t keysym);
};
