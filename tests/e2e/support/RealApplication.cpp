/*
 * Starts a program of the system with QProcess in a C.UTF-8 locale, finds its window by WM_CLASS
 * class name through xdotool, and reads what was typed from a JSON contents file that the program
 * writes. start() runs its steps in order: launch, window mapped, contents written, then
 * activation through focus(). A failing step goes through fail(), which keeps the message for
 * error() and returns false. findWindow() sets m_windowId, which focus() and isActive() rely on;
 * stop() clears it.
 */
#include "RealApplication.h"

#include "DesktopTools.h"

#include <QFile>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {
// Desktop applications take a while to come up on a busy machine.
constexpr int StartTimeoutMs = 30000;
const QString EditKey = QStringLiteral("edit");
} // namespace

RealApplication::RealApplication(
    QString program, QStringList arguments, QString windowClass, QString contentsPath)
    : m_program(std::move(program))
    , m_arguments(std::move(arguments))
    , m_windowClass(std::move(windowClass))
    , m_contentsPath(std::move(contentsPath))
{ }

QStringList RealApplication::terminalReader(const QString &contentsPath)
{
    // Debian's own interpreter (another python3 may come first in PATH).
    return { QStringLiteral("/usr/bin/python3"),
        QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/terminal_reader.py"), contentsPath };
}

RealApplication::~RealApplication()
{
    stop();
}

bool RealApplication::isInstalled() const
{
    return !QStandardPaths::findExecutable(m_program).isEmpty();
}

bool RealApplication::start()
{
    // A second start() ends the earlier process first, so one object can run its program again.
    stop();
    QFile::remove(m_contentsPath); // what an earlier run left must not count
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process.start(m_program, m_arguments);
    if (!m_process.waitForStarted(StartTimeoutMs))
        return fail(m_program + QStringLiteral(" did not start: ") + m_process.errorString());
    if (!DesktopTools::waitFor([this] { return findWindow(); }, StartTimeoutMs))
        return fail(m_program + QStringLiteral(" mapped no window"));
    // The file was removed above, so its appearing shows that this run wrote it.
    if (!DesktopTools::waitFor([this] { return QFile::exists(m_contentsPath); }, StartTimeoutMs))
        return fail(m_program + QStringLiteral(" wrote no contents"));
    return focus();
}

bool RealApplication::focus()
{
    // windowactivate goes through the window manager; isActive() then confirms the result against
    // getactivewindow.
    if (!DesktopTools::xdotool({ "windowactivate", "--sync", m_windowId }).ok())
        return fail(m_program + QStringLiteral(" was not activated"));
    if (!DesktopTools::waitFor([this] { return isActive(); }, StartTimeoutMs))
        return fail(m_program + QStringLiteral(" did not become active"));
    return true;
}

void RealApplication::stop()
{
    DesktopTools::stopProcess(m_process);
    m_windowId.clear();
}

QString RealApplication::text() const
{
    // A missing or unreadable file gives an empty object, so the text is then an empty string.
    return contents().value(EditKey).toString();
}

bool RealApplication::waitForText(const QString &expected, int timeoutMs) const
{
    return DesktopTools::waitFor([&] { return text() == expected; }, timeoutMs);
}

QJsonObject RealApplication::contents() const
{
    QFile file(m_contentsPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Text that is not a JSON object also yields an empty object.
    return QJsonDocument::fromJson(file.readAll()).object();
}

bool RealApplication::fail(const QString &error)
{
    m_error = error;
    return false;
}

// The first viewable window of the class: the application makes one, and its process may not be the one
// started (a terminal may hand the window to a running instance).
bool RealApplication::findWindow()
{
    const auto found = DesktopTools::xdotool({ "search", "--onlyvisible", "--class", m_windowClass });
    if (!found.ok())
        return false;
    // Only the first matching window is kept; an empty result makes the caller's wait poll again.
    m_windowId = QString::fromLatin1(found.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts).value(0);
    return !m_windowId.isEmpty();
}

bool RealApplication::isActive() const
{
    const auto active = DesktopTools::xdotool({ "getactivewindow" });
    // getactivewindow prints the id in decimal with a newline, the same form search prints, so the
    // trimmed text compares equal.
    return active.ok() && QString::fromLatin1(active.output).trimmed() == m_windowId;
}
