#pragma once

#include "platform/x11/XcbSupport.h"

#include <QObject>

class QSocketNotifier;

// Hears, on an X connection of its own, of every change that can make another
// window the active one: a window manager naming another active window, the
// input focus leaving the watched window or moving off the root, and the
// watched window changing its class or process, or going away. A keyboard grab
// moves no focus, so the focus events of a grab (ours around a paste) are no
// change. Without a connection of its own every question counts as a change.
class ActiveWindowWatch : public QObject
{
    Q_OBJECT

public:
    ActiveWindowWatch();
    ~ActiveWindowWatch() override;

    // Watches this window in place of the one before; only changes after this call count. Questions
    // asked on any connection after it returns see what the watch hears of from then on.
    void watch(xcb_window_t window);
    // Takes in what has arrived, without waiting; true when a change came since watch().
    bool changed();

signals:
    // A change arrived while the event loop waited.
    void changeArrived();

private:
    void readEvents();
    bool isChange(const xcb_generic_event_t *event) const;

    XcbSupport::Connection m_connection;
    QSocketNotifier *m_notifier = nullptr;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_window_t m_watched = XCB_WINDOW_NONE;
    xcb_atom_t m_activeWindowAtom = XCB_ATOM_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    bool m_changed = true;
};
