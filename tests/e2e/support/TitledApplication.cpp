/*
 * Runs an installed desktop program under QProcess and follows one of its windows by title through
 * xdotool. start() launches the program and polls findWindow() until a visible window with a
 * matching name appears, which stores its id in m_windowId. It then hands off to activate(), which
 * repeats windowactivate until getactivewindow reports that id. title() and windowId() read that
 * id, so they mean something only after start() succeeds. A failing step stores its message
 * through fail() and returns false.
 */
#include "TitledApplication.h"

#include "DesktopTools.h"

#include <QStandardPaths>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

TitledApplication::TitledApplication(const QString &program, const QStringList &arguments)
    : m_program(program)
    , m_arguments(arguments)
{
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Its own process group, so stop() reaches the helpers it starts (a browser's renderers).
    m_process.setChildProcessModifier([] { ::setpgid(0, 0); });
}

TitledApplication::~TitledApplication()
{
    stop();
}

bool TitledApplication::isInstalled() const
{
    return !QStandardPaths::findExecutable(m_program).isEmpty();
}

bool TitledApplication::start(const QRegularExpression &title)
{
    m_process.start(m_program, m_arguments);
    // waitForStarted only covers launching the executable; the window wait below uses the far
    // longer StartTimeoutMs of 90 s.
    if (!m_process.waitForStarted(DesktopTools::DefaultTimeoutMs))
        return fail(m_program + QStringLiteral(" did not start: ") + m_process.errorString());
    if (!DesktopTools::waitFor([&] { return findWindow(title); }, StartTimeoutMs))
        return fail(m_program + QStringLiteral(" showed no window titled ") + title.pattern());
    return activate();
}

// Of several matching windows (a browser's hidden ones are not shown), the last one mapped.
bool TitledApplication::findWindow(const QRegularExpression &title)
{
    const auto found = DesktopTools::xdotool({ QStringLiteral("search"), QStringLiteral("--onlyvisible"),
        QStringLiteral("--name"), title.pattern() });
    if (!found.ok())
        return false;
    // xdotool prints one id per line, and SkipEmptyParts drops the empty piece after the final
    // newline: "123\n456\n" gives the list ["123", "456"] and keeps 456.
    const QStringList windows = QString::fromLatin1(found.output).split('\n', Qt::SkipEmptyParts);
    m_windowId = windows.isEmpty() ? QString() : windows.constLast();
    return !m_windowId.isEmpty();
}

bool TitledApplication::activate()
{
    const bool active = DesktopTools::waitFor([this] {
        DesktopTools::xdotool({ QStringLiteral("windowactivate"), QStringLiteral("--sync"), m_windowId });
        return DesktopTools::xdotool({ QStringLiteral("getactivewindow") }).output.trimmed() == m_windowId;
    });
    return active || fail(m_program + QStringLiteral(" did not take the focus"));
}

QString TitledApplication::title() const
{
    return QString::fromUtf8(
        DesktopTools::xdotool({ QStringLiteral("getwindowname"), m_windowId }).output.trimmed());
}

void TitledApplication::stop()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    const pid_t group = pid_t(m_process.processId());
    ::kill(-group, SIGTERM);
    if (!DesktopTools::waitFor([this] { return m_process.state() == QProcess::NotRunning; }, 5000))
        ::kill(-group, SIGKILL);
    m_process.waitForFinished(3000);
    // The helpers may outlive the program itself.
    ::kill(-group, SIGKILL);
}

bool TitledApplication::fail(const QString &error)
{
    m_error = error;
    return false;
}
