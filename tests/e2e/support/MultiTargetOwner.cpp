/*
 * Owns the clipboard from a separate xcb connection. The constructor makes a first input-only
 * window take it with the given offers. It then serves selection requests whenever the
 * connection's socket becomes readable. Each request is answered from the offers of the window it
 * names, either with the list of targets or with the requested target's data. After handOverOn(),
 * the first request for the chosen target makes a new window take the clipboard with the
 * successor's offers, and that request is answered LateAnswerMs later.
 */
#include "MultiTargetOwner.h"

#include <QObject>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

MultiTargetOwner::MultiTargetOwner(const Offers &offers)
    : m_connection(xcb_connect(nullptr, nullptr))
{
    // Looked up once, because send() compares every request's target with it.
    m_targets = atom("TARGETS");
    m_windows.append(takeClipboard(offers));
    m_notifier.emplace(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read);
    QObject::connect(&*m_notifier, &QSocketNotifier::activated, [this] { serve(); });
}

MultiTargetOwner::~MultiTargetOwner()
{
    // The notifier is dropped before the connection whose descriptor it watches is closed.
    m_notifier.reset();
    xcb_disconnect(m_connection);
}

void MultiTargetOwner::handOverOn(const QByteArray &target, const Offers &offers)
{
    m_handOverTarget = atom(target);
    m_successorOffers = offers;
}

xcb_atom_t MultiTargetOwner::atom(const QByteArray &name)
{
    auto *reply = xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, false, name.size(), name.constData()), nullptr);
    // A failed intern yields XCB_ATOM_NONE instead of a null dereference.
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    // xcb allocates replies with malloc and leaves freeing them to the caller; free(nullptr) does
    // nothing.
    std::free(reply);
    return atom;
}

// Returns once the X server has made the new window the owner.
MultiTargetOwner::Window MultiTargetOwner::takeClipboard(const Offers &offers)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
    Window window;
    window.id = xcb_generate_id(m_connection);
    // A 1x1 input-only child of the root is enough to own a selection; it is never mapped.
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window.id, screen->root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    for (const auto &[target, data] : offers)
        window.offers.append({ atom(target), data });
    xcb_set_selection_owner(m_connection, window.id, atom("CLIPBOARD"), XCB_CURRENT_TIME);
    // The reply to this round trip comes only after the server has handled the earlier
    // SetSelectionOwner on the same connection.
    std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return window;
}

void MultiTargetOwner::serve()
{
    // Drains every queued event, since one wakeup of the notifier may cover several.
    while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
        // The top bit marks events delivered through SendEvent; masking it treats those alike.
        if ((event->response_type & 0x7f) == XCB_SELECTION_REQUEST)
            answer(*reinterpret_cast<xcb_selection_request_event_t *>(event));
        std::free(event);
    }
}

const MultiTargetOwner::Window *MultiTargetOwner::windowOf(xcb_window_t id) const
{
    const auto found
        = std::find_if(m_windows.cbegin(), m_windows.cend(), [&](const Window &w) { return w.id == id; });
    return found == m_windows.cend() ? nullptr : &*found;
}

void MultiTargetOwner::answer(const xcb_selection_request_event_t &request)
{
    // Fires once: clearing the target makes later requests for it go straight to send().
    if (m_handOverTarget != XCB_ATOM_NONE && request.target == m_handOverTarget) {
        m_handOverTarget = XCB_ATOM_NONE;
        m_windows.append(takeClipboard(m_successorOffers));
        // Late enough for the reader's program to hear of the new owner before the answer.
        QTimer::singleShot(LateAnswerMs, [this, request] { send(request); });
        return;
    }
    send(request);
}

void MultiTargetOwner::send(const xcb_selection_request_event_t &request)
{
    // request.owner is the window that was asked, so the delayed answer still comes from the first
    // window's offers.
    const Window *window = windowOf(request.owner);
    // A requestor that names no property gets the answer under the target's own atom, per the
    // ICCCM convention.
    xcb_atom_t property = request.property ? request.property : request.target;
    if (request.target == m_targets) {
        // TARGETS lists itself first, then each offer's atom, as 32-bit items.
        QList<xcb_atom_t> atoms { m_targets };
        for (const auto &offer : window->offers)
            atoms << offer.first;
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
            32, atoms.size(), atoms.constData());
    } else {
        const auto offer = std::find_if(window->offers.cbegin(), window->offers.cend(),
            [&](const auto &o) { return o.first == request.target; });
        if (offer != window->offers.cend())
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property,
                request.target, 8, offer->second.size(), offer->second.constData());
        else
            property = XCB_ATOM_NONE;
    }
    xcb_selection_notify_event_t notify {};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    // With an empty event mask, the event goes to the client that created the requestor window.
    xcb_send_event(m_connection, false, request.requestor, XCB_EVENT_MASK_NO_EVENT,
        reinterpret_cast<const char *>(&notify));
    // Flushes the buffered requests now, since nothing else on this connection may follow for a
    // while.
    xcb_flush(m_connection);
}
