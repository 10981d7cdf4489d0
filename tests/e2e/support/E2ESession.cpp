/*
 * Sets up the test session's environment in the constructor: a private runtime folder, then the X
 * server, then, only when that runs, a session bus. error() reports the first failure in that
 * order. The static helpers read and set the accessibility bus's IsEnabled property over the
 * session bus, through the standard D-Bus Properties interface.
 */
#include "E2ESession.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFile>

E2ESession::E2ESession()
{
    // Owner-only access, as the XDG base directory rules expect of a runtime folder.
    QFile::setPermissions(m_runtimeDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_runtimeDir.path().toUtf8());
    // Without an X server no bus is made, so isReady() is false and error() gives the server's
    // error.
    if (!m_xvfb.isRunning())
        return;
    qputenv("DISPLAY", m_xvfb.display().toUtf8());
    qputenv("QT_QPA_PLATFORM", "xcb");
    qputenv("NO_AT_BRIDGE", "1");
    qunsetenv("AT_SPI_BUS_ADDRESS");
    // The bus starts only now, so it and whatever it activates inherit DISPLAY pointing at the
    // private server.
    m_bus.emplace();
    if (m_bus->isRunning())
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
}

QString E2ESession::error() const
{
    if (!m_xvfb.isRunning())
        return m_xvfb.error();
    return m_bus ? m_bus->error() : QString();
}

void E2ESession::exportAccessibility()
{
    qunsetenv("NO_AT_BRIDGE");
}

namespace {

QDBusMessage busStatusCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
        QStringLiteral("org.freedesktop.DBus.Properties"), method);
}

} // namespace

bool E2ESession::accessibilityBusEnabled()
{
    QDBusMessage get = busStatusCall(QStringLiteral("Get"));
    get.setArguments({ QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled") });
    const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(get);
    // False both when the call fails and when the property is not true.
    return reply.isValid() && reply.value().variant().toBool();
}

bool E2ESession::enableAccessibilityBus()
{
    QDBusMessage set = busStatusCall(QStringLiteral("Set"));
    set.setArguments({ QStringLiteral("org.a11y.Status"), QStringLiteral("IsEnabled"),
        QVariant::fromValue(QDBusVariant(true)) });
    // Success needs a plain reply to the Set and a read-back showing the flag is on.
    return QDBusConnection::sessionBus().call(set).type() == QDBusMessage::ReplyMessage
        && accessibilityBusEnabled();
}
