#pragma once

#include "platform/Workspace.h"
#include "platform/linux/ApplicationNames.h"
#include "platform/x11/ActiveWindowWatch.h"

#include <memory>
#include <optional>
#include <xcb/xcb.h>

// The active application on X: the window a window manager names in
// _NET_ACTIVE_WINDOW, or, without one, the window that has the input focus,
// walked up to the top-level window that carries WM_CLASS. Its process id
// comes from _NET_WM_PID and its name from ApplicationNames.
//
// The answer is kept while an ActiveWindowWatch hears of no change, and asked
// for again as soon as it does, so a key typed in the same window costs no
// question to the server. Where the focus follows the pointer, it is asked
// for every time.
class X11Workspace : public Workspace
{
public:
    X11Workspace();

    ActiveApplication activeApplication() override;
    ActiveApplication applicationUnderPointer() override;
    QString cursorName() override;
    QRect primaryScreenGeometry() const override;
    QPoint pointerPosition() const override;
    bool openUrl(const QUrl &url) override;

private:
    struct WindowClass
    {
        QString instance;
        QString className;
    };

    // Asks the server, and keeps the answer when the watch can tell when it changes.
    ActiveApplication refresh();
    // `client` receives the window found with WM_CLASS, when asked for.
    ActiveApplication applicationOf(xcb_window_t window, xcb_window_t *client = nullptr);
    // `underPointer` tells whether the focus follows the pointer and the window is the one under it.
    xcb_window_t activeWindow(bool &underPointer);
    xcb_window_t windowUnderPointer();
    // The window with WM_CLASS under the pointer, looking down from the root; none over the bare desktop.
    xcb_window_t clientUnderPointer();
    // The window or its nearest ancestor that has WM_CLASS; none when no such window.
    xcb_window_t clientWindow(xcb_window_t window, WindowClass &windowClass);
    std::optional<WindowClass> windowClassOf(xcb_window_t window);
    qint64 pidOf(xcb_window_t window);

    xcb_connection_t *m_connection = nullptr; // Qt's
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_activeWindowAtom = XCB_ATOM_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    ApplicationNames m_names;
    std::unique_ptr<ActiveWindowWatch> m_watch;
    std::optional<ActiveApplication> m_active;
};
