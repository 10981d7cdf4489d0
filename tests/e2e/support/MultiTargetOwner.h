#pragma once

#include <QByteArray>
#include <QList>
#include <QSocketNotifier>
#include <optional>
#include <utility>
#include <xcb/xcb.h>

// Another X client that owns the clipboard with several targets at once, as
// password managers offer their hint beside the text (xclip offers one).
//
// It can also hand the clipboard over in the middle of a read: when a request
// for one target comes, a second window of the client takes the clipboard with
// other offers first, and only then is the request answered, by the first
// window, a little later. What the reader asks after that reaches the second window.
class MultiTargetOwner
{
public:
    using Offers = QList<std::pair<QByteArray, QByteArray>>;

    explicit MultiTargetOwner(const Offers &offers);
    ~MultiTargetOwner();
    MultiTargetOwner(const MultiTargetOwner &) = delete;
    MultiTargetOwner &operator=(const MultiTargetOwner &) = delete;

    // On the first request for `target`, the successor takes the clipboard with `offers`.
    void handOverOn(const QByteArray &target, const Offers &offers);

private:
    static constexpr int LateAnswerMs = 100;

    struct Window
    {
        xcb_window_t id = XCB_WINDOW_NONE;
        QList<std::pair<xcb_atom_t, QByteArray>> offers;
    };

    xcb_atom_t atom(const QByteArray &name);
    Window takeClipboard(const Offers &offers);
    void serve();
    void answer(const xcb_selection_request_event_t &request);
    void send(const xcb_selection_request_event_t &request);
    const Window *windowOf(xcb_window_t id) const;

    xcb_connection_t *m_connection;
    xcb_atom_t m_targets = XCB_ATOM_NONE;
    QList<Window> m_windows;
    xcb_atom_t m_handOverTarget = XCB_ATOM_NONE;
    Offers m_successorOffers;
    std::optional<QSocketNotifier> m_notifier;
};
