/*
 * Drives desktop tools as child processes. start() writes the input to stdin and closes it.
 * finish() polls with waitFor so the test's event loop keeps running, and kills the tool when time
 * runs out. Results carry whether the tool finished, its exit code and its captured output.
 * writeClipboard() also watches the X CLIPBOARD owner over its own XCB connection until xclip's
 * claim arrives. The accessibility queries run Python helper scripts and parse what they print.
 */
#include "DesktopTools.h"

#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>

namespace DesktopTools {

namespace {

// Debian's own interpreter, which has the accessibility bindings (another python3 may come first in PATH).
const QString Python = QStringLiteral("/usr/bin/python3");

// Gives up if the program has not started within the default timeout. Closing stdin after the
// input, even when the input is empty, lets tools that read to end of input go on.
bool start(QProcess &process, const QString &program, const QStringList &arguments, const QByteArray &input)
{
    process.start(program, arguments);
    if (!process.waitForStarted(DefaultTimeoutMs))
        return false;
    process.write(input);
    process.closeWriteChannel();
    return true;
}

Result finish(QProcess &process, int timeoutMs)
{
    Result result;
    // Polling the state instead of calling waitForFinished keeps events flowing, so a tool that
    // asks the test process for something, such as clipboard data, gets its answer.
    result.finished = waitFor([&] { return process.state() == QProcess::NotRunning; }, timeoutMs);
    if (!result.finished) {
        process.kill();
        // After a timeout, the returned Result has finished false and exit code -1, with no output
        // read.
        process.waitForFinished(1000);
        return result;
    }
    // A crash counts as finished but gets exit code -1, so ok() is false.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    if (process.openMode() & QIODevice::ReadOnly) {
        result.output = process.readAllStandardOutput();
        result.errors = process.readAllStandardError();
    }
    return result;
}

// Who owns the CLIPBOARD selection, asked of the X server over a connection of our own.
class ClipboardOwner
{
public:
    // xcb_connect with null arguments uses $DISPLAY. The selection atom falls back to NONE when
    // the intern request fails.
    ClipboardOwner()
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        const QByteArray name = QByteArrayLiteral("CLIPBOARD");
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, false, name.size(), name.constData()), nullptr);
        m_selection = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        // XCB replies are allocated with malloc and belong to the caller, so they are released
        // with free.
        free(reply);
    }
    ~ClipboardOwner() { xcb_disconnect(m_connection); }
    // Copying is disabled because a copy would disconnect the same connection a second time.
    ClipboardOwner(const ClipboardOwner &) = delete;
    ClipboardOwner &operator=(const ClipboardOwner &) = delete;

    // Makes a fresh round trip on each call. It returns NONE when nothing owns the selection or
    // the request fails.
    xcb_window_t window() const
    {
        xcb_get_selection_owner_reply_t *reply = xcb_get_selection_owner_reply(
            m_connection, xcb_get_selection_owner(m_connection, m_selection), nullptr);
        const xcb_window_t owner = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
        free(reply);
        return owner;
    }

private:
    xcb_connection_t *m_connection;
    xcb_atom_t m_selection = XCB_ATOM_NONE;
};

} // namespace

Result run(const QString &program, const QStringList &arguments, const QByteArray &input, int timeoutMs)
{
    QProcess process;
    // A tool that does not start gives the default Result, with finished false.
    if (!start(process, program, arguments, input))
        return {};
    return finish(process, timeoutMs);
}

Result xdotool(const QStringList &arguments)
{
    return run(QStringLiteral("xdotool"), arguments);
}

Result readClipboard(const QString &target)
{
    return run(QStringLiteral("xclip"), { "-selection", "clipboard", "-o", "-t", target });
}

Result writeClipboard(const QByteArray &data, const QString &target)
{
    // xclip forks a server that outlives this call; it must not hold our pipes.
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const ClipboardOwner owner;
    // The owner is read before xclip starts, so the change to xclip's window can be seen below.
    const xcb_window_t before = owner.window();
    if (!start(process, QStringLiteral("xclip"), { "-selection", "clipboard", "-i", "-t", target }, data))
        return {};
    Result result = finish(process, DefaultTimeoutMs);
    // xclip's parent exits before the forked server's claim has reached the X server: on a busy machine
    // a second copy's claim could get there first, and the copies change hands in the wrong order.
    if (result.ok() && !waitFor([&] { return owner.window() != before; }))
        result.exitCode = -1;
    return result;
}

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    // Returns the condition's last value, true as soon as it holds, and processes events between
    // checks.
    return QTest::qWaitFor(condition, timeoutMs);
}

bool doAccessibleAction(
    const QString &application, const QString &role, const QString &name, const QString &action)
{
    // The helper's exit code is the only answer: 0 means the action was done.
    return run(Python,
        { QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/atspi_press.py"), application, role, name, action })
        .ok();
}

QString focusedAccessible(const QString &application)
{
    const Result focused
        = run(Python, { QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/atspi_focus.py"), application });
    // The helper's output loses its trailing newline. Any failure gives an empty string, the same
    // as no focused control.
    return focused.ok() ? QString::fromUtf8(focused.output).trimmed() : QString();
}

QStringList focusableAccessibles(const QString &application)
{
    const Result found
        = run(Python, { QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/atspi_controls.py"), application });
    // One control per line; empty lines are dropped.
    return found.ok() ? QString::fromUtf8(found.output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                      : QStringList();
}

std::optional<QRect> accessibleExtents(const QString &application, const QString &role, const QString &name)
{
    const Result found = run(
        Python, { QStringLiteral(TALLOWFEN_E2E_TARGET_DIR "/atspi_extents.py"), application, role, name });
    // The helper is expected to print "x y width height". For example, "10 20 300 40" gives
    // QRect(10, 20, 300, 40). Output with any other number of fields gives nullopt.
    const QList<QByteArray> numbers = found.output.trimmed().split(' ');
    if (!found.ok() || numbers.size() != 4)
        return std::nullopt;
    return QRect(numbers[0].toInt(), numbers[1].toInt(), numbers[2].toInt(), numbers[3].toInt());
}

void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    // Asks the process to end first, and kills it only if it has not ended after three seconds.
    // The final wait reaps the killed process.
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

} // namespace DesktopTools
