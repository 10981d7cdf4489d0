#include "X11HotKeyCenter.h"

#include "foundation/Logging.h"
#include "platform/x11/X11KeyTable.h"
#include "platform/x11/XcbSupport.h"

#include <QCoreApplication>

using XcbSupport::Owned;

namespace {

constexpr std::uint16_t ModifiersThatCount
    = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
// Where Num Lock sits on nearly every keyboard map, for when the map does not say.
constexpr std::uint16_t UsualNumLockMask = XCB_MOD_MASK_2;

} // namespace

X11HotKeyCenter::X11HotKeyCenter()
    : m_connection(XcbSupport::qtConnection())
{
    if (!m_connection)
        return;
    m_root = XcbSupport::rootWindow(m_connection);
    m_keymap = X11Keymap::shared();
    m_keymapChanged = QObject::connect(m_keymap.get(), &X11Keymap::changed, [this] { grabAgain(); });
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11HotKeyCenter::~X11HotKeyCenter()
{
    QObject::disconnect(m_keymapChanged);
    for (const Grab &grab : std::as_const(m_grabs))
        ungrabAll(grab);
    if (m_connection)
        xcb_flush(m_connection);
}

std::uint16_t X11HotKeyCenter::modifierMask(MacKeys::Flags flags)
{
    std::uint16_t mask = 0;
    if (flags & MacKeys::Shift)
        mask |= XCB_MOD_MASK_SHIFT;
    if (flags & MacKeys::Command)
        mask |= XCB_MOD_MASK_CONTROL;
    if (flags & MacKeys::Option)
        mask |= XCB_MOD_MASK_1;
    if (flags & MacKeys::Control)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

HotKeyCenter::Outcome X11HotKeyCenter::grab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers)
{
    if (!m_connection || !m_keymap->keymap())
        return Outcome::Unavailable;
    const xcb_keycode_t keycode = keycodeFor(keyCode);
    if (keycode == XCB_NO_SYMBOL)
        return Outcome::NoSuchKey;

    const std::uint16_t mask = modifierMask(modifiers);
    const std::uint16_t numLock = numLockMask();
    const QList<std::uint16_t> masks { mask, std::uint16_t(mask | XCB_MOD_MASK_LOCK),
        std::uint16_t(mask | numLock), std::uint16_t(mask | XCB_MOD_MASK_LOCK | numLock) };
    const Outcome outcome = grabAll(keycode, masks);
    if (outcome == Outcome::Registered)
        m_grabs.append({ keyCode, modifiers, keycode, masks });
    return outcome;
}

void X11HotKeyCenter::ungrab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers)
{
    for (qsizetype i = 0; i < m_grabs.size(); ++i) {
        if (m_grabs[i].keyCode == keyCode && m_grabs[i].modifiers == modifiers) {
            ungrabAll(m_grabs.takeAt(i));
            xcb_flush(m_connection);
            return;
        }
    }
}

bool X11HotKeyCenter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const std::uint8_t type = event->response_type & ~0x80;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = reinterpret_cast<const xcb_key_press_event_t *>(event);
    if (key->event != m_root)
        return false; // a key typed into one of our own windows

    for (const Grab &grab : std::as_const(m_grabs)) {
        if (grab.keycode == key->detail && grab.masks.first() == (key->state & ModifiersThatCount)) {
            if (type == XCB_KEY_PRESS)
                hotKeyPressed(grab.keyCode, grab.modifiers);
            return true;
        }
    }
    return false;
}

xcb_keycode_t X11HotKeyCenter::keycodeFor(MacKeys::KeyCode keyCode) const
{
    // By place first; a key that has no place name here, by what a US layout prints on it.
    xkb_keycode_t keycode = m_keymap->keycodeForName(X11KeyTable::keyNameForKeyCode(keyCode));
    if (keycode == XKB_KEYCODE_INVALID)
        keycode = m_keymap->keycodeForKeysym(X11KeyTable::keysymForKeyCode(keyCode));
    // Core X events carry keycodes of 8 bits.
    return keycode == XKB_KEYCODE_INVALID || keycode > 255 ? XCB_NO_SYMBOL : xcb_keycode_t(keycode);
}

std::uint16_t X11HotKeyCenter::numLockMask() const
{
    const xkb_keycode_t numLock = m_keymap->keycodeForKeysym(XKB_KEY_Num_Lock);
    Owned<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (!mapping || numLock == XKB_KEYCODE_INVALID)
        return UsualNumLockMask;
    // Eight modifiers in order (Shift, Lock, Control, Mod1 ... Mod5), each with the same number of keys.
    const xcb_keycode_t *keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int perModifier = mapping->keycodes_per_modifier;
    for (int modifier = 0; modifier < 8; ++modifier) {
        for (int i = 0; i < perModifier; ++i) {
            if (keycodes[modifier * perModifier + i] == numLock)
                return std::uint16_t(1 << modifier);
        }
    }
    return UsualNumLockMask;
}

HotKeyCenter::Outcome X11HotKeyCenter::grabAll(xcb_keycode_t keycode, const QList<std::uint16_t> &masks)
{
    // owner_events off: the press comes to the root window even when one of
    // our own windows has the focus, so it is never taken for typing there.
    QList<xcb_void_cookie_t> cookies;
    for (std::uint16_t mask : masks) {
        cookies << xcb_grab_key_checked(
            m_connection, false, m_root, mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    bool refused = false;
    for (const xcb_void_cookie_t &cookie : cookies) {
        Owned<xcb_generic_error_t> error(xcb_request_check(m_connection, cookie));
        refused = refused || error;
    }
    if (!refused)
        return Outcome::Registered;
    // Let go of the variants that were granted, keeping none of a half grab.
    Grab partial { 0, 0, keycode, masks };
    ungrabAll(partial);
    xcb_flush(m_connection);
    return Outcome::TakenByAnotherProgram;
}

void X11HotKeyCenter::ungrabAll(const Grab &grab)
{
    for (std::uint16_t mask : grab.masks)
        xcb_ungrab_key(m_connection, grab.keycode, m_root, mask);
}

void X11HotKeyCenter::grabAgain()
{
    for (Grab &grab : m_grabs) {
        const xcb_keycode_t keycode = keycodeFor(grab.keyCode);
        if (keycode == grab.keycode)
            continue;
        ungrabAll(grab);
        grab.keycode = keycode;
        if (keycode == XCB_NO_SYMBOL || grabAll(keycode, grab.masks) != Outcome::Registered)
            qCWarning(lcPlatform) << "hot key" << grab.keyCode << "is lost with the new keyboard map";
    }
    xcb_flush(m_connection);
}

template<> std::unique_ptr<HotKeyCenter> Platform::createDefault<HotKeyCenter>()
{
    return std::make_unique<X11HotKeyCenter>();
}
