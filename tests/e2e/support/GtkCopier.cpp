/*
 * Runs the GTK copier script under the system interpreter and gathers its standard output as it
 * arrives. start() clears that output and remembers how many texts were passed. waitUntilCopied()
 * then looks for the line the script prints after the last of them.
 */
#include "GtkCopier.h"

#include "DesktopTools.h"

namespace {
// Debian's own interpreter, which has the GTK bindings (another python3 may come first in PATH).
const QString Python = QStringLiteral("/usr/bin/python3");
const QString Script = QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/gtk_copier.py");
constexpr int StartTimeoutMs = 15000;
} // namespace

GtkCopier::GtkCopier()
{
    // Standard error goes straight to the test's own, so only standard output is gathered into
    // m_output.
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process,
        [this] { m_output += m_process.readAllStandardOutput(); });
}

GtkCopier::~GtkCopier()
{
    stop();
}

bool GtkCopier::start(int intervalMs, const QStringList &texts)
{
    // Any earlier run is stopped first, so its output cannot satisfy the new wait.
    stop();
    m_output.clear();
    m_count = texts.size();
    m_process.start(Python, QStringList { Script, QString::number(intervalMs) } + texts);
    if (m_process.waitForStarted(StartTimeoutMs))
        return true;
    m_error = QStringLiteral("the GTK copier did not start: ") + m_process.errorString();
    return false;
}

bool GtkCopier::waitUntilCopied()
{
    // With three texts it waits for "copied 3\n"; the start timeout also bounds this wait.
    const QByteArray last = "copied " + QByteArray::number(m_count) + '\n';
    return DesktopTools::waitFor([this, &last] { return m_output.contains(last); }, StartTimeoutMs);
}

void GtkCopier::stop()
{
    DesktopTools::stopProcess(m_process);
}
