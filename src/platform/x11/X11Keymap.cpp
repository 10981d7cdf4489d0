/*
 * Loads the X server's keyboard map through xkbcommon on an XCB connection of its own and keeps it
 * current. The constructor makes the context and the locale's compose table, then connectToServer
 * sets up XKB, asks for new-keyboard and map-change events and does the first load. readEvents
 * reloads and emits changed when such an event arrives. Each load rebuilds the keysym-to-keycode
 * index, so keycodeForKeysym answers from the map in use.
 */
#include "X11Keymap.h"

#include "X11KeyTable.h"
#include "foundation/Logging.h"

#include <clocale>
// xcb/xkb.h names a field "explicit", which C++ reserves.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

std::shared_ptr<X11Keymap> X11Keymap::shared()
{
    // A weak pointer, so the instance dies when its last holder lets go and the next call builds a
    // fresh one that connects and loads again.
    static std::weak_ptr<X11Keymap> instance;
    std::shared_ptr<X11Keymap> keymap = instance.lock();
    if (!keymap) {
        // The constructor is private, which make_shared cannot reach, so the object is made with
        // new.
        keymap.reset(new X11Keymap);
        instance = keymap;
    }
    return keymap;
}

X11Keymap::X11Keymap()
    : m_context(xkb_context_new(XKB_CONTEXT_NO_FLAGS))
{
    // With no context nothing is compiled: m_keymap stays null and every lookup reports none.
    if (!m_context)
        return;
    // Qt has set the locale from the environment by now.
    const char *locale = std::setlocale(LC_CTYPE, nullptr);
    // A null compose table is kept as is, and composeTable() then reports none.
    m_composeTable.reset(xkb_compose_table_new_from_locale(
        m_context.get(), locale ? locale : "C", XKB_COMPOSE_COMPILE_NO_FLAGS));
    connectToServer();
}

X11Keymap::~X11Keymap() = default;

void X11Keymap::connectToServer()
{
    // A null display name means the display in $DISPLAY.
    m_connection.reset(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(m_connection.get())) {
        qCWarning(lcPlatform) << "No X server for the keyboard map";
        return;
    }
    if (!xkb_x11_setup_xkb_extension(m_connection.get(), XKB_X11_MIN_MAJOR_XKB_VERSION,
            XKB_X11_MIN_MINOR_XKB_VERSION, XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr,
            &m_xkbEventBase, nullptr)) {
        qCWarning(lcPlatform) << "The X server has no XKB extension";
        return;
    }
    m_deviceId = xkb_x11_get_core_keyboard_device_id(m_connection.get());
    // A negative id means no core keyboard was found; m_keymap then stays null.
    if (m_deviceId < 0)
        return;
    // Every part of the map, for a new keyboard or a changed map.
    const std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    // The event kinds are passed both as the kinds affected and as selectAll, and allParts covers
    // every part of the map a map notify can report.
    const std::uint16_t allParts = 0xFF;
    xcb_xkb_select_events(m_connection.get(), m_deviceId, events, 0, events, allParts, allParts, nullptr);
    // Flush so the selection reaches the server before the notifier waits on the socket.
    xcb_flush(m_connection.get());
    m_notifier = std::make_unique<QSocketNotifier>(
        xcb_get_file_descriptor(m_connection.get()), QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &X11Keymap::readEvents);
    // Loaded after the events are selected, so a change made after this load is still heard.
    load();
}

void X11Keymap::load()
{
    // On failure m_keymap becomes null, and indexKeysyms then empties the index so no keycode of
    // the old map is answered.
    m_keymap.reset(xkb_x11_keymap_new_from_device(
        m_context.get(), m_connection.get(), m_deviceId, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!m_keymap)
        qCWarning(lcPlatform) << "Cannot read the keyboard map of the X server";
    indexKeysyms();
}

// Lowest layout first, then lowest level, then lowest keycode, so a letter
// is found unshifted on the main layout.
void X11Keymap::indexKeysyms()
{
    m_keycodes.clear();
    if (!m_keymap)
        return;
    xkb_keymap *keymap = m_keymap.get();
    const xkb_keycode_t first = xkb_keymap_min_keycode(keymap);
    const xkb_keycode_t last = xkb_keymap_max_keycode(keymap);
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(keymap); ++layout) {
        // Only levels 0 to 7 are scanned; a keysym reached only at a higher level never enters the
        // index.
        for (xkb_level_index_t level = 0; level < 8; ++level) {
            for (xkb_keycode_t keycode = first; keycode <= last; ++keycode) {
                if (layout >= xkb_keymap_num_layouts_for_key(keymap, keycode)
                    || level >= xkb_keymap_num_levels_for_key(keymap, keycode, layout))
                    continue;
                const xkb_keysym_t *keysyms = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(keymap, keycode, layout, level, &keysyms);
                for (int i = 0; i < count; ++i)
                    m_keycodes.try_emplace(keysyms[i], keycode);
            }
        }
    }
}

void X11Keymap::readEvents()
{
    bool mapChanged = false;
    while (XcbSupport::Owned<xcb_generic_event_t> event { xcb_poll_for_event(m_connection.get()) }) {
        // The low seven bits drop the flag of events sent by another client; all XKB events share
        // this one code and differ in xkbType.
        if ((event->response_type & 0x7F) != m_xkbEventBase)
            continue;
        // Every XKB event has xkbType at the same place, so reading it through the map-notify
        // layout works for any of them.
        const auto xkbType = reinterpret_cast<const xcb_xkb_map_notify_event_t *>(event.get())->xkbType;
        mapChanged = mapChanged || xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY;
    }
    if (xcb_connection_has_error(m_connection.get())) {
        qCWarning(lcPlatform) << "Lost the X connection of the keyboard map";
        // Disabled so the dead socket stops waking this slot; the last loaded map stays in use.
        m_notifier->setEnabled(false);
        return;
    }
    // A burst of events is drained first, so it causes one reload and one changed signal.
    if (mapChanged) {
        load();
        emit changed();
    }
}

xkb_keycode_t X11Keymap::keycodeForKeysym(xkb_keysym_t keysym) const
{
    const auto found = m_keycodes.find(keysym);
    return found == m_keycodes.end() ? XKB_KEYCODE_INVALID : found->second;
}

xkb_keycode_t X11Keymap::keycodeForName(const char *name) const
{
    if (!m_keymap || !name)
        return XKB_KEYCODE_INVALID;
    // xkbcommon answers XKB_KEYCODE_INVALID for a name the map does not have.
    return xkb_keymap_key_by_name(m_keymap.get(), name);
}

bool X11Keymap::isHeldModifier(xkb_keycode_t keycode) const
{
    const xkb_keysym_t *keysyms = nullptr;
    // Judged by the key's first keysym at level 0 of the first layout only.
    if (!m_keymap || xkb_keymap_key_get_syms_by_level(m_keymap.get(), keycode, 0, 0, &keysyms) < 1)
        return false;
    return X11KeyTable::isModifierKeysym(keysyms[0]) && !X11KeyTable::isLockKeysym(keysyms[0]);
}
