#pragma once

#include "platform/HotKeyCenter.h"
#include "platform/x11/X11Keymap.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <memory>
#include <xcb/xcb.h>

// Hot keys as passive grabs on the root window, made on Qt's own connection
// so the presses arrive among Qt's events, where a native event filter takes
// them out.
//
// A stored key code names a key by its place on a US keyboard, so the grab
// is on the key in that place (found by its XKB name) whatever the layout
// prints on it. Each combination is grabbed four times, plain and with Caps
// Lock, Num Lock or both, because X matches the lock modifiers too. A grab
// that another program holds already fails with BadAccess: the request is
// checked, so that is an answer for the caller, not an error for the log.
class X11HotKeyCenter : public HotKeyCenter, public QAbstractNativeEventFilter
{
public:
    X11HotKeyCenter();
    ~X11HotKeyCenter() override;

    // The X modifier mask of the Command, Option, Control and Shift flags.
    static std::uint16_t modifierMask(MacKeys::Flags flags);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

protected:
    Outcome grab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers) override;
    void ungrab(MacKeys::KeyCode keyCode, MacKeys::Flags modifiers) override;

private:
    struct Grab
    {
        MacKeys::KeyCode keyCode;
        MacKeys::Flags modifiers;
        xcb_keycode_t keycode;
        QList<std::uint16_t> masks; // the combination's mask with each lock variant
    };

    xcb_keycode_t keycodeFor(MacKeys::KeyCode keyCode) const;
    std::uint16_t numLockMask() const;
    // Grabs every mask of the key, or none of them.
    Outcome grabAll(xcb_keycode_t keycode, const QList<std::uint16_t> &masks);
    void ungrabAll(const Grab &grab);
    // Keys may sit elsewhere on a new keyboard: grab them again where they are now.
    void grabAgain();

    xcb_connection_t *m_connection = nullptr; // Qt's
    xcb_window_t m_root = XCB_WINDOW_NONE;
    std::shared_ptr<X11Keymap> m_keymap;
    QList<Grab> m_grabs;
    QMetaObject::Connection m_keymapChanged;
};
