#pragma once

#include <QElapsedTimer>
#include <QPoint>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

// Drives the pointer of the benchmark's X session with XTest and sees the selection popup's
// override-redirect window map and unmap, on a connection of its own, so a press or release is timed
// from the moment it reaches the server.
class XTestDesktop
{
public:
    XTestDesktop()
        : m_display(XOpenDisplay(nullptr))
    {
        XSelectInput(m_display, DefaultRootWindow(m_display), SubstructureNotifyMask);
    }
    ~XTestDesktop() { XCloseDisplay(m_display); }
    XTestDesktop(const XTestDesktop &) = delete;
    XTestDesktop &operator=(const XTestDesktop &) = delete;

    void move(const QPoint &to)
    {
        XTestFakeMotionEvent(m_display, -1, to.x(), to.y(), 0);
        XSync(m_display, False);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down, 0);
        XFlush(m_display);
    }
    // Forgets the windows mapped and unmapped so far.
    void drain()
    {
        while (XPending(m_display)) {
            XEvent event;
            XNextEvent(m_display, &event);
        }
    }
    // Waits for an override-redirect window to map (or any to unmap); false at the timeout.
    bool waitForPopup(bool mapped, int timeoutMs)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < timeoutMs) {
            while (XPending(m_display)) {
                XEvent event;
                XNextEvent(m_display, &event);
                if (mapped && event.type == MapNotify && event.xmap.override_redirect)
                    return true;
                if (!mapped && event.type == UnmapNotify)
                    return true;
            }
            pollfd readable { ConnectionNumber(m_display), POLLIN, 0 };
            poll(&readable, 1, 5);
        }
        return false;
    }

private:
    Display *m_display;
};
