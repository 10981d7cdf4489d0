#include "ClipboardRequestWatch.h"

#include "foundation/Logging.h"
#include "platform/x11/XcbSupport.h"

#include <QCoreApplication>

ClipboardRequestWatch::ClipboardRequestWatch()
    : m_connection(XcbSupport::qtConnection())
{
    if (!m_connection)
        return;
    m_clipboard = XcbSupport::internAtom(m_connection, "CLIPBOARD");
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
    const uint8_t type = event->response_type & ~0x80;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->state == XCB_PROPERTY_DELETE && notify->window == m_answerWindow
            && notify->atom == m_answerProperty) {
            m_answerWindow = XCB_WINDOW_NONE;
            qCDebug(lcPlatform) << "clipboard answer read by window" << notify->window;
            emit answerRead(notify->window);
        }
        return false;
    }
    if (type != XCB_SELECTION_REQUEST)
        return false;
    const auto *request = static_cast<const xcb_selection_request_event_t *>(message);
    if (request->selection != m_clipboard)
        return false;
    qCDebug(lcPlatform) << "clipboard request from window" << request->requestor << "for target"
                        << request->target;
    watchAnswer(*request);
    emit requested(request->requestor);
    return false;
}

// Asked before Qt answers, so the deletion cannot come first. Our connection's interest in the window's
// properties stays: taking it back could cut short Qt's own transfer of a large answer in pieces, which
// watches the same window, and a window that asks for the clipboard seldom changes other properties.
void ClipboardRequestWatch::watchAnswer(const xcb_selection_request_event_t &request)
{
    if (request.property == XCB_ATOM_NONE)
        return;
    m_answerWindow = request.requestor;
    m_answerProperty = request.property;
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &mask);
}
