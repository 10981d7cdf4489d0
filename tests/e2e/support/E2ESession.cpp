#include "E2ESession.h"

#include <QFile>

E2ESession::E2ESession()
{
    QFile::setPermissions(m_runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.path().toUtf8());
    if (!m_xvfb.isRunning())
        return;
    qputenv("DISPLAY", m_xvfb.display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    // No session bus and no accessibility bus in this desktop.
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    qputenv("NO_AT_BRIDGE", "1");
}
