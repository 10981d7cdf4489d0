#include "ClipboardRequestWatch.h"

#include "foundation/Logging.h"
#include "platform/x11/XcbSupport.h"

#include <QCoreApplication>

ClipboardRequestWatch::ClipboardRequestWatch()
{
    xcb_connection_t *connection = XcbSupport::qtConnection();
    if (!connection)
        return;
    m_clipboard = XcbSupport::internAtom(connection, "CLIPBOARD");
    QCoreApplication::instance()->installNativeEventFilter(this);
}

ClipboardRequestWatch::~ClipboardRequestWatch()
{
    if (m_clipboard != XCB_ATOM_NONE)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Only looks: Qt answers every request itself.
bool ClipboardRequestWatch::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & ~0x80) != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
    if (request->selection != m_clipboard)
        return false;
    qCDebug(lcPlatform) << "clipboard request from window" << request->requestor << "for target"
                        << request->target;
    emit requested(request->requestor);
    return false;
}
