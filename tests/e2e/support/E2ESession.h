#pragma once

#include "XvfbServer.h"

#include <QTemporaryDir>

// The desktop an end-to-end test program runs in: its own X server without a
// window manager, and a private runtime folder. It points this process at
// them (DISPLAY, XDG_RUNTIME_DIR, QT_QPA_PLATFORM=xcb), so make it before the
// QApplication; programs the test starts inherit the same environment. The
// temporary HOME and XDG folders come from TestEnvironment.
class E2ESession
{
public:
    E2ESession();

    bool isReady() const { return m_xvfb.isRunning(); }
    QString error() const { return m_xvfb.error(); }
    QString display() const { return m_xvfb.display(); }

private:
    QTemporaryDir m_runtimeDir;
    XvfbServer m_xvfb;
};
