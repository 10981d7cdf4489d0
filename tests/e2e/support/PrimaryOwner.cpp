/*
 * Runs a Python helper whose window owns the X PRIMARY selection and which writes how many
 * requests it has answered to a "requests" file in a temporary folder. start() first finds the
 * helper's visible window by its pid and instance name through xdotool, then waits for that file
 * to read 0. requests() reads and parses the file again on each call.
 */
#include "PrimaryOwner.h"

#include "DesktopTools.h"

#include <QFile>

namespace {
constexpr int StartTimeoutMs = 10000;
const QString WindowClass = QStringLiteral("tallowfen-e2e-primary");
} // namespace

PrimaryOwner::~PrimaryOwner()
{
    // The helper is killed rather than asked to quit, and reaped here, before the temporary folder
    // is removed with the members.
    m_process.kill();
    m_process.waitForFinished();
}

bool PrimaryOwner::start()
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(QStringLiteral("/usr/bin/python3"),
        { QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/tk_primary_owner.py"), m_dir.filePath("requests") });
    if (!m_process.waitForStarted())
        return false;
    const bool mapped = DesktopTools::waitFor(
        [this] {
            const auto found = DesktopTools::xdotool({ "search", "--onlyvisible", "--pid",
                QString::number(m_process.processId()), "--classname", WindowClass });
            // Only the first id xdotool prints is kept; empty output leaves m_windowId empty, so
            // the wait keeps polling.
            m_windowId = QString::fromLatin1(found.output).split('\n', Qt::SkipEmptyParts).value(0);
            return found.ok() && !m_windowId.isEmpty();
        },
        StartTimeoutMs);
    // The count is written first once the window holds the selection.
    return mapped && DesktopTools::waitFor([this] { return requests() == 0; }, StartTimeoutMs);
}

int PrimaryOwner::requests() const
{
    QFile file(m_dir.filePath("requests"));
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    bool ok = false;
    // trimmed() drops the newline; a file that is not a number yet, such as a partly written one,
    // gives -1 like a missing file.
    const int count = file.readAll().trimmed().toInt(&ok);
    return ok ? count : -1;
}
