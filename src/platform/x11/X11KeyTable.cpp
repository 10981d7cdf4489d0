/*
 * Translates between the program's Mac key codes and XKB keysyms or key names, and between X event
 * state bits and modifier flags. Every lookup is a linear scan of one of two constant tables,
 * Table for keys and Modifiers for the four modifier flags, and nothing is stored between calls. A
 * code's first table entry gives its keysym and key name; its later entries serve only the lookup
 * from keysym to code.
 */
#include "X11KeyTable.h"

#include <cstring>
#include <iterator>

using namespace MacKeys;

namespace {

// One key's keysym and XKB key name; keyName is null on entries that add a further keysym to a
// code listed earlier.
struct Entry
{
    KeyCode code;
    xkb_keysym_t keysym;
    const char *keyName;
};

// The first entry of a code gives its US keysym and key name; later entries
// are further keysyms of the same key.
constexpr Entry Table[] = {
    { A, XKB_KEY_a, "AC01" },
    { S, XKB_KEY_s, "AC02" },
    { D, XKB_KEY_d, "AC03" },
    { F, XKB_KEY_f, "AC04" },
    { H, XKB_KEY_h, "AC06" },
    { G, XKB_KEY_g, "AC05" },
    { Z, XKB_KEY_z, "AB01" },
    { X, XKB_KEY_x, "AB02" },
    { C, XKB_KEY_c, "AB03" },
    { V, XKB_KEY_v, "AB04" },
    { IsoSection, XKB_KEY_NoSymbol, "LSGT" },
    { B, XKB_KEY_b, "AB05" },
    { Q, XKB_KEY_q, "AD01" },
    { W, XKB_KEY_w, "AD02" },
    { E, XKB_KEY_e, "AD03" },
    { R, XKB_KEY_r, "AD04" },
    { Y, XKB_KEY_y, "AD06" },
    { T, XKB_KEY_t, "AD05" },
    { Digit1, XKB_KEY_1, "AE01" },
    { Digit2, XKB_KEY_2, "AE02" },
    { Digit3, XKB_KEY_3, "AE03" },
    { Digit4, XKB_KEY_4, "AE04" },
    { Digit6, XKB_KEY_6, "AE06" },
    { Digit5, XKB_KEY_5, "AE05" },
    { Equal, XKB_KEY_equal, "AE12" },
    { Digit9, XKB_KEY_9, "AE09" },
    { Digit7, XKB_KEY_7, "AE07" },
    { Minus, XKB_KEY_minus, "AE11" },
    { Digit8, XKB_KEY_8, "AE08" },
    { Digit0, XKB_KEY_0, "AE10" },
    { RightBracket, XKB_KEY_bracketright, "AD12" },
    { O, XKB_KEY_o, "AD09" },
    { U, XKB_KEY_u, "AD07" },
    { LeftBracket, XKB_KEY_bracketleft, "AD11" },
    { I, XKB_KEY_i, "AD08" },
    { P, XKB_KEY_p, "AD10" },
    { Return, XKB_KEY_Return, "RTRN" },
    { L, XKB_KEY_l, "AC09" },
    { J, XKB_KEY_j, "AC07" },
    { Quote, XKB_KEY_apostrophe, "AC11" },
    { K, XKB_KEY_k, "AC08" },
    { Semicolon, XKB_KEY_semicolon, "AC10" },
    { Backslash, XKB_KEY_backslash, "BKSL" },
    { Comma, XKB_KEY_comma, "AB08" },
    { Slash, XKB_KEY_slash, "AB10" },
    { N, XKB_KEY_n, "AB06" },
    { M, XKB_KEY_m, "AB07" },
    { Period, XKB_KEY_period, "AB09" },
    { Tab, XKB_KEY_Tab, "TAB" },
    { Space, XKB_KEY_space, "SPCE" },
    { Grave, XKB_KEY_grave, "TLDE" },
    { Delete, XKB_KEY_BackSpace, "BKSP" },
    { Escape, XKB_KEY_Escape, "ESC" },
    { KeypadDecimal, XKB_KEY_KP_Decimal, "KPDL" },
    { KeypadMultiply, XKB_KEY_KP_Multiply, "KPMU" },
    { KeypadPlus, XKB_KEY_KP_Add, "KPAD" },
    { KeypadDivide, XKB_KEY_KP_Divide, "KPDV" },
    { KeypadEnter, XKB_KEY_KP_Enter, "KPEN" },
    { KeypadMinus, XKB_KEY_KP_Subtract, "KPSU" },
    { KeypadEquals, XKB_KEY_KP_Equal, "KPEQ" },
    { Keypad0, XKB_KEY_KP_0, "KP0" },
    { Keypad1, XKB_KEY_KP_1, "KP1" },
    { Keypad2, XKB_KEY_KP_2, "KP2" },
    { Keypad3, XKB_KEY_KP_3, "KP3" },
    { Keypad4, XKB_KEY_KP_4, "KP4" },
    { Keypad5, XKB_KEY_KP_5, "KP5" },
    { Keypad6, XKB_KEY_KP_6, "KP6" },
    { Keypad7, XKB_KEY_KP_7, "KP7" },
    { Keypad8, XKB_KEY_KP_8, "KP8" },
    { Keypad9, XKB_KEY_KP_9, "KP9" },
    { F1, XKB_KEY_F1, "FK01" },
    { F2, XKB_KEY_F2, "FK02" },
    { F3, XKB_KEY_F3, "FK03" },
    { F4, XKB_KEY_F4, "FK04" },
    { F5, XKB_KEY_F5, "FK05" },
    { F6, XKB_KEY_F6, "FK06" },
    { F7, XKB_KEY_F7, "FK07" },
    { F8, XKB_KEY_F8, "FK08" },
    { F9, XKB_KEY_F9, "FK09" },
    { F10, XKB_KEY_F10, "FK10" },
    { F11, XKB_KEY_F11, "FK11" },
    { F12, XKB_KEY_F12, "FK12" },
    { Help, XKB_KEY_Insert, "INS" },
    { Home, XKB_KEY_Home, "HOME" },
    { PageUp, XKB_KEY_Prior, "PGUP" },
    { ForwardDelete, XKB_KEY_Delete, "DELE" },
    { End, XKB_KEY_End, "END" },
    { PageDown, XKB_KEY_Next, "PGDN" },
    { LeftArrow, XKB_KEY_Left, "LEFT" },
    { RightArrow, XKB_KEY_Right, "RGHT" },
    { DownArrow, XKB_KEY_Down, "DOWN" },
    { UpArrow, XKB_KEY_Up, "UP" },
    // The keypad without Num Lock moves the caret like the keys it stands for.
    { Help, XKB_KEY_KP_Insert, nullptr },
    { Home, XKB_KEY_KP_Home, nullptr },
    { PageUp, XKB_KEY_KP_Prior, nullptr },
    { ForwardDelete, XKB_KEY_KP_Delete, nullptr },
    { End, XKB_KEY_KP_End, nullptr },
    { PageDown, XKB_KEY_KP_Next, nullptr },
    { LeftArrow, XKB_KEY_KP_Left, nullptr },
    { RightArrow, XKB_KEY_KP_Right, nullptr },
    { DownArrow, XKB_KEY_KP_Down, nullptr },
    { UpArrow, XKB_KEY_KP_Up, nullptr },
};

// The first entry wins, so a code's US keysym and key name must be listed before its extra
// keysyms; a code missing from the table gives null.
const Entry *firstEntryOf(KeyCode code)
{
    for (const Entry &entry : Table) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

// X event state bits (X.h) and the flags they give.
constexpr std::uint16_t ShiftMask = 1 << 0;
// The Control key's mask gives the Command flag and Mod4 gives Control, so the mapping is not one
// to one by name.
constexpr std::uint16_t ControlMask = 1 << 2;
constexpr std::uint16_t Mod1Mask = 1 << 3;
constexpr std::uint16_t Mod4Mask = 1 << 6;

// stateMask is read by flagsForState() and keysym by modifierKeysyms(); flag links the two.
struct Modifier
{
    std::uint16_t stateMask;
    Flags flag;
    xkb_keysym_t keysym;
};

// Order matters: modifierKeysyms() lists keysyms in this order, and X11KeySender presses them in
// it and releases them in reverse.
constexpr Modifier Modifiers[] = {
    { ShiftMask, MacKeys::Shift, XKB_KEY_Shift_L },
    { ControlMask, MacKeys::Command, XKB_KEY_Control_L },
    { Mod1Mask, MacKeys::Option, XKB_KEY_Alt_L },
    { Mod4Mask, MacKeys::Control, XKB_KEY_Super_L },
};

} // namespace

// Shifted and unshifted keysyms reach the same code, e.g. XKB_KEY_V lowers to XKB_KEY_v and gives
// V; XKB_KEY_KP_Home matches a later entry and gives Home.
KeyCode X11KeyTable::keyCodeForKeysym(xkb_keysym_t keysym)
{
    const xkb_keysym_t lower = xkb_keysym_to_lower(keysym);
    // This return is needed: IsoSection's entry holds XKB_KEY_NoSymbol, so without it a keysym
    // with no lower form would come back as IsoSection.
    if (lower == XKB_KEY_NoSymbol)
        return NoKey;
    for (const Entry &entry : Table) {
        if (entry.keysym == lower)
            return entry.code;
    }
    return NoKey;
}

// Null gives NoKey, as does a name no entry carries; only first entries have names, so each name
// leads to one code.
KeyCode X11KeyTable::keyCodeForKeyName(const char *name)
{
    if (!name)
        return NoKey;
    for (const Entry &entry : Table) {
        if (entry.keyName && std::strcmp(entry.keyName, name) == 0)
            return entry.code;
    }
    return NoKey;
}

// IsoSection gives XKB_KEY_NoSymbol, so a caller must fall back to keyNameForKeyCode() for that
// key.
xkb_keysym_t X11KeyTable::keysymForKeyCode(KeyCode code)
{
    const Entry *entry = firstEntryOf(code);
    return entry ? entry->keysym : xkb_keysym_t(XKB_KEY_NoSymbol);
}

const char *X11KeyTable::keyNameForKeyCode(KeyCode code)
{
    const Entry *entry = firstEntryOf(code);
    return entry ? entry->keyName : nullptr;
}

// Function keys take consecutive characters from F1Text by their index: F5 is at index 4, so it
// gives F1Text plus 4. Codes not handled here give an empty string.
QString X11KeyTable::specialText(KeyCode code)
{
    static constexpr KeyCode FunctionKeys[] = { F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12 };
    for (int i = 0; i < int(std::size(FunctionKeys)); ++i) {
        if (FunctionKeys[i] == code)
            return QChar(F1Text.unicode() + i);
    }
    switch (code) {
    case Delete:
        return DeleteText;
    case ForwardDelete:
        return ForwardDeleteText;
    case LeftArrow:
        return LeftArrowText;
    case RightArrow:
        return RightArrowText;
    case UpArrow:
        return UpArrowText;
    case DownArrow:
        return DownArrowText;
    case Home:
        return HomeText;
    case End:
        return EndText;
    case PageUp:
        return PageUpText;
    case PageDown:
        return PageDownText;
    case Help:
        return HelpText;
    case KeypadEnter:
        return KeypadEnterText;
    default:
        return {};
    }
}

// Only Shift, Control, Mod1 and Mod4 count; lock and other bits are dropped. State 0x0005 (Shift
// and Control) gives Shift plus Command.
Flags X11KeyTable::flagsForState(std::uint16_t state)
{
    Flags flags = 0;
    for (const Modifier &modifier : Modifiers) {
        if (state & modifier.stateMask)
            flags |= modifier.flag;
    }
    return flags;
}

// Flags with no entry in Modifiers add nothing, so zero flags give an empty list.
std::vector<xkb_keysym_t> X11KeyTable::modifierKeysyms(Flags flags)
{
    std::vector<xkb_keysym_t> keysyms;
    for (const Modifier &modifier : Modifiers) {
        if (flags & modifier.flag)
            keysyms.push_back(modifier.keysym);
    }
    return keysyms;
}

bool X11KeyTable::isModifierKeysym(xkb_keysym_t keysym)
{
    // The first range runs from Shift_L to Hyper_R and so also holds Caps_Lock, Shift_Lock, Meta
    // and Alt; the second holds the ISO level and group shifts, latches and locks. Num_Lock and
    // Mode_switch lie outside both and are named apart.
    return (keysym >= XKB_KEY_Shift_L && keysym <= XKB_KEY_Hyper_R)
        || (keysym >= XKB_KEY_ISO_Lock && keysym <= XKB_KEY_ISO_Level5_Lock) || keysym == XKB_KEY_Mode_switch
        || keysym == XKB_KEY_Num_Lock;
}

// Group switches such as ISO_Next_Group count as locks here along with the lock keys proper.
bool X11KeyTable::isLockKeysym(xkb_keysym_t keysym)
{
    switch (keysym) {
    case XKB_KEY_Caps_Lock:
    case XKB_KEY_Shift_Lock:
    case XKB_KEY_Num_Lock:
    case XKB_KEY_ISO_Lock:
    case XKB_KEY_ISO_Level3_Lock:
    case XKB_KEY_ISO_Level5_Lock:
    case XKB_KEY_ISO_Group_Lock:
    case XKB_KEY_ISO_Next_Group:
    case XKB_KEY_ISO_Prev_Group:
    case XKB_KEY_ISO_First_Group:
    case XKB_KEY_ISO_Last_Group:
        return true;
    default:
        return false;
    }
}

bool X11KeyTable::isKeypadKeysym(xkb_keysym_t keysym)
{
    // The range from KP_Space to KP_Equal takes in every keypad keysym, digits, operators, Enter
    // and the caret keys such as KP_Home among them.
    return keysym >= XKB_KEY_KP_Space && keysym <= XKB_KEY_KP_Equal;
}
