/*
 * Launches openbox without session management and reports success only once it has claimed the
 * screen, checked by polling the root window's _NET_SUPPORTING_WM_CHECK property with xprop.
 */
#include "WindowManager.h"

#include "DesktopTools.h"

#include <QStandardPaths>

namespace {
constexpr int StartTimeoutMs = 15000;

// The window manager sets _NET_SUPPORTING_WM_CHECK on the root window once it manages the screen.
bool announced()
{
    const DesktopTools::Result result
        = DesktopTools::run(QStringLiteral("xprop"), { "-root", "_NET_SUPPORTING_WM_CHECK" });
    // The output has to name a window id; an exit without error alone does not show that the
    // property is set.
    return result.ok() && result.output.contains("window id");
}
} // namespace

WindowManager::~WindowManager()
{
    stop();
}

bool WindowManager::start()
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("openbox"));
    if (program.isEmpty()) {
        m_error = QStringLiteral("openbox is not installed (scripts/setup installs it)");
        return false;
    }
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(program, { QStringLiteral("--sm-disable") });
    // Each wait may take the full 15 s, and a manager that starts but never announces itself fails
    // too.
    if (!m_process.waitForStarted(StartTimeoutMs)
        || !DesktopTools::waitFor([] { return announced(); }, StartTimeoutMs)) {
        m_error = QStringLiteral("openbox did not start: ") + m_process.errorString();
        return false;
    }
    return true;
}

void WindowManager::stop()
{
    DesktopTools::stopProcess(m_process);
}
