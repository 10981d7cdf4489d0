#pragma once

#include "XcbSupport.h"

#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <unordered_map>
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon.h>

// The X server's current keyboard map, through xkbcommon. It listens on a
// connection of its own for XKB map changes (another layout, setxkbmap,
// xmodmap) and reloads, so readers always translate with the map in use.
// The services that read and type keys share one instance.
class X11Keymap : public QObject
{
    Q_OBJECT

public:
    // The process's instance, made on first use and kept while anyone holds it.
    static std::shared_ptr<X11Keymap> shared();
    ~X11Keymap() override;

    // The map; null when there is no X server or it has no XKB keyboard.
    xkb_keymap *keymap() const { return m_keymap.get(); }
    // Dead-key sequences of the user's locale; null when it has none.
    xkb_compose_table *composeTable() const { return m_composeTable.get(); }

    // The key that types the keysym, at the lowest level of the first layout
    // that has it; XKB_KEYCODE_INVALID when no key does.
    xkb_keycode_t keycodeForKeysym(xkb_keysym_t keysym) const;
    // The key at the place an XKB key name such as "AB04" names; XKB_KEYCODE_INVALID when none.
    xkb_keycode_t keycodeForName(const char *name) const;
    // Shift, Ctrl, Alt, Super, AltGr and the like, but not the lock keys.
    bool isHeldModifier(xkb_keycode_t keycode) const;

signals:
    // The map was reloaded; translators made from the old one are out of date.
    void changed();

private:
    template<auto Unref> struct Unreffer
    {
        template<class T> void operator()(T *object) const { Unref(object); }
    };

    X11Keymap();
    void connectToServer();
    void load();
    void indexKeysyms();
    void readEvents();

    XcbSupport::Connection m_connection;
    std::int32_t m_deviceId = -1;
    std::uint8_t m_xkbEventBase = 0;
    std::unique_ptr<xkb_context, Unreffer<xkb_context_unref>> m_context;
    std::unique_ptr<xkb_keymap, Unreffer<xkb_keymap_unref>> m_keymap;
    std::unique_ptr<xkb_compose_table, Unreffer<xkb_compose_table_unref>> m_composeTable;
    std::unordered_map<xkb_keysym_t, xkb_keycode_t> m_keycodes;
    std::unique_ptr<QSocketNotifier> m_notifier;
};
