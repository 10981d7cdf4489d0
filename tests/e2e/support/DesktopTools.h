#pragma once

#include <QByteArray>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QProcess;

// The command-line tools the end-to-end tests drive the desktop with, as a
// user would. Each call waits with a time limit while the event loop of the
// test keeps running, so a tool may talk to the test process itself (xclip
// fetching a clipboard the test owns, for example).
namespace DesktopTools {

constexpr int DefaultTimeoutMs = 10000;

struct Result
{
    bool finished = false; // started and exited in time
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool ok() const { return finished && exitCode == 0; }
};

Result run(const QString &program, const QStringList &arguments, const QByteArray &input = {},
    int timeoutMs = DefaultTimeoutMs);

// xdotool with the given arguments, e.g. {"type", "hello"} or {"key", "ctrl+a"}.
Result xdotool(const QStringList &arguments);

// The CLIPBOARD selection in the given target (a MIME type or an X target such as UTF8_STRING).
Result readClipboard(const QString &target = QStringLiteral("UTF8_STRING"));

// Makes xclip the CLIPBOARD owner with the given data and waits until the X server has it as the
// owner; xclip keeps serving it in the background until another client takes the selection.
Result writeClipboard(const QByteArray &data, const QString &target = QStringLiteral("UTF8_STRING"));

// Does what a screen reader does to a control it found while reviewing the screen: the named action of
// the control of that role and name in the accessibility tree of the application of that name. False
// while there is no such control.
bool doAccessibleAction(
    const QString &application, const QString &role, const QString &name, const QString &action);

// What a screen reader announces of the control of the application of that name that has the keyboard
// focus, as "<role>|<name>|<description>"; empty while none has it.
QString focusedAccessible(const QString &application);

// What a screen reader finds reviewing the active window of the application of that name: each control
// that can take the keyboard focus as "<role>|<name>|<parent>", where <parent> tells the controls of one
// parent from the others, the items of lists and tables and the pages of tab bars left out; empty while
// it shows no window.
QStringList focusableAccessibles(const QString &application);

// Where the showing control of that role and name of the application of that name is on the screen, as a
// screen reader finds it while reviewing the screen; nothing while no such control shows.
std::optional<QRect> accessibleExtents(const QString &application, const QString &role, const QString &name);

// Asks a helper program of the test to end, and kills it if it has not ended within three seconds.
void stopProcess(QProcess &process);

// Waits up to timeoutMs for the condition while processing events.
bool waitFor(const std::function<bool()> &condition, int timeoutMs = DefaultTimeoutMs);

} // namespace DesktopTools
