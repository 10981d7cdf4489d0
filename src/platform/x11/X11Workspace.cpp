#include "X11Workspace.h"

#include "platform/x11/XcbSupport.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QScreen>
#include <X11/extensions/Xfixes.h>

using XcbSupport::Owned;

namespace {

// Windows nest only a few levels below a top-level window; the bound keeps a
// broken tree from looping.
constexpr int MaxWindowDepth = 32;

} // namespace

X11Workspace::X11Workspace()
    : m_connection(XcbSupport::qtConnection())
{
    if (!m_connection)
        return;
    m_root = XcbSupport::rootWindow(m_connection);
    m_activeWindowAtom = XcbSupport::internAtom(m_connection, "_NET_ACTIVE_WINDOW");
    m_pidAtom = XcbSupport::internAtom(m_connection, "_NET_WM_PID");
    m_watch = std::make_unique<ActiveWindowWatch>();
    // Asked for again at once, so the next key finds the answer ready.
    QObject::connect(m_watch.get(), &ActiveWindowWatch::changeArrived, m_watch.get(), [this] { refresh(); });
}

ActiveApplication X11Workspace::activeApplication()
{
    if (!m_connection)
        return {};
    if (m_active && !m_watch->changed())
        return *m_active;
    return refresh();
}

ActiveApplication X11Workspace::refresh()
{
    m_active.reset();
    bool underPointer = false;
    const xcb_window_t window = activeWindow(underPointer);
    xcb_window_t client = XCB_WINDOW_NONE;
    ActiveApplication application = applicationOf(window, &client);
    if (window == XCB_WINDOW_NONE || underPointer)
        return application;
    m_watch->watch(client != XCB_WINDOW_NONE ? client : window);
    // The active window may have changed before the watch began.
    if (activeWindow(underPointer) == window && !m_watch->changed())
        m_active = application;
    return application;
}

ActiveApplication X11Workspace::applicationUnderPointer()
{
    return m_connection ? applicationOf(clientUnderPointer()) : ActiveApplication();
}

ActiveApplication X11Workspace::applicationOf(xcb_window_t window, xcb_window_t *clientFound)
{
    WindowClass windowClass;
    const xcb_window_t client = clientWindow(window, windowClass);
    if (clientFound)
        *clientFound = client;
    if (client == XCB_WINDOW_NONE)
        return {};

    ActiveApplication application;
    application.windowClass = windowClass.className;
    application.pid = pidOf(client);
    application.isSelf = application.pid == QCoreApplication::applicationPid();
    application.client = client & ~xcb_get_setup(m_connection)->resource_id_mask;
    application.name = m_names.nameFor(windowClass.instance, windowClass.className, application.pid);
    return application;
}

xcb_window_t X11Workspace::activeWindow(bool &underPointer)
{
    underPointer = false;
    const auto cookie
        = xcb_get_property(m_connection, false, m_root, m_activeWindowAtom, XCB_ATOM_WINDOW, 0, 1);
    Owned<xcb_get_property_reply_t> active(xcb_get_property_reply(m_connection, cookie, nullptr));
    if (active && active->type == XCB_ATOM_WINDOW && xcb_get_property_value_length(active.get()) == 4) {
        const xcb_window_t window = *static_cast<xcb_window_t *>(xcb_get_property_value(active.get()));
        if (window != XCB_WINDOW_NONE)
            return window;
    }

    // No window manager says which window is active: the input focus does.
    Owned<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    if (!focus || focus->focus == XCB_WINDOW_NONE)
        return XCB_WINDOW_NONE;
    // Focus on the root, or following the pointer: keys go to the window under the pointer.
    underPointer = focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT || focus->focus == m_root;
    if (underPointer)
        return windowUnderPointer();
    return focus->focus;
}

xcb_window_t X11Workspace::windowUnderPointer()
{
    Owned<xcb_query_pointer_reply_t> pointer(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    return pointer ? pointer->child : xcb_window_t(XCB_WINDOW_NONE);
}

xcb_window_t X11Workspace::clientUnderPointer()
{
    xcb_window_t window = m_root;
    for (int depth = 0; depth < MaxWindowDepth; ++depth) {
        Owned<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, window), nullptr));
        if (!pointer || pointer->child == XCB_WINDOW_NONE)
            return XCB_WINDOW_NONE;
        window = pointer->child;
        if (windowClassOf(window))
            return window;
    }
    return XCB_WINDOW_NONE;
}

// XFixes knows the name a program gave its cursor when it loaded it from the cursor theme.
QString X11Workspace::cursorName()
{
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    Display *display = x11 ? x11->display() : nullptr;
    int eventBase = 0;
    int errorBase = 0;
    if (!display || !XFixesQueryExtension(display, &eventBase, &errorBase))
        return {};
    XFixesCursorImage *image = XFixesGetCursorImage(display);
    if (!image)
        return {};
    QString name = QString::fromLatin1(image->name ? image->name : "");
    XFree(image);
    return name;
}

xcb_window_t X11Workspace::clientWindow(xcb_window_t window, WindowClass &windowClass)
{
    for (int depth = 0; depth < MaxWindowDepth && window != XCB_WINDOW_NONE && window != m_root; ++depth) {
        if (auto found = windowClassOf(window)) {
            windowClass = *found;
            return window;
        }
        Owned<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr));
        window = tree ? tree->parent : xcb_window_t(XCB_WINDOW_NONE);
    }
    return XCB_WINDOW_NONE;
}

std::optional<X11Workspace::WindowClass> X11Workspace::windowClassOf(xcb_window_t window)
{
    // Two strings, each ending in a NUL: the instance name, then the class name.
    const auto cookie
        = xcb_get_property(m_connection, false, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 0, 256);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
    if (!reply || reply->type != XCB_ATOM_STRING)
        return std::nullopt;
    const QByteArray value(static_cast<const char *>(xcb_get_property_value(reply.get())),
        xcb_get_property_value_length(reply.get()));
    const QList<QByteArray> parts = value.split('\0');
    return WindowClass { QString::fromLocal8Bit(parts.value(0)), QString::fromLocal8Bit(parts.value(1)) };
}

qint64 X11Workspace::pidOf(xcb_window_t window)
{
    const auto cookie = xcb_get_property(m_connection, false, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1);
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection, cookie, nullptr));
    if (!reply || reply->type != XCB_ATOM_CARDINAL || xcb_get_property_value_length(reply.get()) != 4)
        return 0;
    return *static_cast<uint32_t *>(xcb_get_property_value(reply.get()));
}

QRect X11Workspace::primaryScreenGeometry() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

QPoint X11Workspace::pointerPosition() const
{
    return QCursor::pos();
}

bool X11Workspace::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}

template<> std::unique_ptr<Workspace> Platform::createDefault<Workspace>()
{
    return std::make_unique<X11Workspace>();
}
