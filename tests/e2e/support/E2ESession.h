#pragma once

#include "SessionBus.h"
#include "XvfbServer.h"

#include <QTemporaryDir>

#include <optional>

// The desktop an end-to-end test program runs in: its own X server without a
// window manager, its own session bus, and a private runtime folder. It points
// this process at them (DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR,
// QT_QPA_PLATFORM=xcb), so make it before the QApplication; programs the test
// starts inherit the same environment. The temporary HOME and XDG folders come
// from TestEnvironment.
class E2ESession
{
public:
    E2ESession();

    bool isReady() const { return m_xvfb.isRunning() && m_bus && m_bus->isRunning(); }
    QString error() const;
    QString display() const { return m_xvfb.display(); }

    // GTK programs started from now on join the accessibility bus; by default they stay off it,
    // which spares tests that do not need it the bus's start-up.
    static void exportAccessibility();
    // Whether the accessibility bus tells toolkits to export their interfaces.
    static bool accessibilityBusEnabled();
    // Tells toolkits to export their interfaces, as a desktop with a screen reader does; Qt programs
    // started from now on export theirs. False when the bus did not take it.
    static bool enableAccessibilityBus();

private:
    QTemporaryDir m_runtimeDir;
    XvfbServer m_xvfb;
    std::optional<SessionBus> m_bus; // started once DISPLAY names our server, for what it activates
};
