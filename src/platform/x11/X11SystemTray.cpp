/*
 * Watches for a system tray appearing on the X display and emits appeared when one does. The
 * constructor opens a connection of its own, interns the MANAGER atom and the tray selection of
 * its default screen, and asks for structure events on that screen's root window. readEvents
 * drains the connection at each socket wakeup, looking for the MANAGER client message that
 * announces a new owner of the tray selection.
 */
#include "X11SystemTray.h"

#include "foundation/Logging.h"

#include <QByteArray>
#include <QSocketNotifier>
#include <QSystemTrayIcon>

X11SystemTray::X11SystemTray()
{
    // $DISPLAY names the same display as Qt's own connection; the tray of its default screen is the one.
    int screen = 0;
    m_connection.reset(xcb_connect(nullptr, &screen));
    if (xcb_connection_has_error(m_connection.get())) {
        qCWarning(lcPlatform) << "No X connection to hear of a tray coming: the icon stays where it starts";
        // No notifier is made, so readEvents never runs and no tray is heard of.
        m_connection.reset();
        return;
    }
    xcb_connection_t *c = m_connection.get();
    m_managerAtom = XcbSupport::internAtom(c, "MANAGER");
    // One selection per screen: screen 0 gives _NET_SYSTEM_TRAY_S0.
    m_trayAtom = XcbSupport::internAtom(c, QByteArray("_NET_SYSTEM_TRAY_S" + QByteArray::number(screen)));
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, XcbSupport::rootWindow(c, screen), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(c), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11SystemTray::readEvents);
}

X11SystemTray::~X11SystemTray() = default;

bool X11SystemTray::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void X11SystemTray::readEvents()
{
    xcb_connection_t *c = m_connection.get();
    bool announced = false;
    // Every queued event is read and freed even after an announcement is seen, and one appeared
    // covers the whole batch.
    while (XcbSupport::Owned<xcb_generic_event_t> event { xcb_poll_for_event(c) })
        announced = announced || isTrayAnnouncement(event.get());
    if (xcb_connection_has_error(c)) {
        qCWarning(lcPlatform) << "The watch for a tray lost its X connection";
        m_notifier->setEnabled(false);
        m_connection.reset();
    }
    if (announced)
        emit appeared();
}

bool X11SystemTray::isTrayAnnouncement(const xcb_generic_event_t *event) const
{
    // Bit 0x80 marks events sent by another client, as a MANAGER message is, so it is masked off
    // before the type is compared.
    if ((event->response_type & ~0x80) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *message = reinterpret_cast<const xcb_client_message_event_t *>(event);
    // The message's second field names the selection taken.
    return message->type == m_managerAtom && message->format == 32 && message->data.data32[1] == m_trayAtom;
}

template<> std::unique_ptr<SystemTray> Platform::createDefault<SystemTray>()
{
    return std::make_unique<X11SystemTray>();
}
