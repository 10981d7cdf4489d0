/*
 * Starts a private dbus-daemon from a configuration written into a temporary folder and records
 * the address the daemon prints. An empty address marks a bus that did not start. When the object
 * goes, the daemon is terminated, and killed if it lingers.
 */
#include "QuietSessionBus.h"

#include <QFile>

namespace {

// A session bus with no service folders: nothing is activated.
constexpr const char *Config
    = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=%1</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

QuietSessionBus::QuietSessionBus()
{
    const QString config = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(config);
    // If the configuration cannot be written, the constructor returns with no daemon and an empty
    // address.
    if (!file.open(QIODevice::WriteOnly))
        return;
    // The %1 in the listen element becomes the temporary folder, so the bus socket is created
    // there.
    file.write(QString::fromLatin1(Config).arg(m_folder.path()).toUtf8());
    file.close();
    m_daemon.start(QStringLiteral("dbus-daemon"),
        { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    // The daemon prints its address once it accepts clients.
    while (m_daemon.waitForReadyRead(10'000)) {
        // Data can arrive without a whole line; the loop then waits again, up to ten seconds each
        // time, until a full line is there or no data comes.
        if (m_daemon.canReadLine()) {
            m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
            break;
        }
    }
}

QuietSessionBus::~QuietSessionBus()
{
    m_daemon.terminate();
    // Allows five seconds for a clean exit before killing the daemon.
    if (!m_daemon.waitForFinished(5000))
        m_daemon.kill();
}
