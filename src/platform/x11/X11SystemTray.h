#pragma once

#include "platform/SystemTray.h"
#include "platform/x11/XcbSupport.h"

class QSocketNotifier;

// Hears of a new tray on an X connection of its own: a tray that takes the
// selection _NET_SYSTEM_TRAY_S<screen> announces it with a MANAGER client
// message to the root window, which reaches every client listening to the
// root's structure events. Whether an icon fits is Qt's to say, since Qt may
// also place it through a D-Bus status notifier host.
class X11SystemTray : public SystemTray
{
    Q_OBJECT

public:
    X11SystemTray();
    ~X11SystemTray() override;

    bool isAvailable() override;

private:
    void readEvents();
    bool isTrayAnnouncement(const xcb_generic_event_t *event) const;

    XcbSupport::Connection m_connection;
    QSocketNotifier *m_notifier = nullptr;
    xcb_atom_t m_managerAtom = XCB_ATOM_NONE;
    xcb_atom_t m_trayAtom = XCB_ATOM_NONE;
};
