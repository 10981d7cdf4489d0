// Time from the delimiter key press to the expansion shown in two applications of the system, Firefox ESR
// and xfce4-terminal, for the real tallowfen executable and, beside it in the same session, AutoKey
// (Debian's autokey-gtk, typing the text key by key): "sig" and a space give "Best regards ". What is shown
// is read through the application: a local page mirrors its text area into the window's title, watched on
// an X connection of the benchmark's own, and the terminal runs cat into a file.
//
// Run it by hand from the project's root; it starts its own Xvfb, window manager and applications:
//   build/bench/bench_realapps_latency
// AutoKey is set up by the peer benchmark's own script (../shared/peer-bench/autokey_setup.py, or the
// folder named by PEER_BENCH); without it, or without autokey-gtk, only Tallowfen is timed.
#include "BrowserPage.h"
#include "LatencyBenchmark.h"
#include "ProgramBenchmarks.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "TitledApplication.h"
#include "UserFiles.h"
#include "WindowManager.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <functional>
#include <memory>
#include <optional>

namespace {

const QString Abbreviation = QStringLiteral("sig");
const QString Shown = QStringLiteral("Best regards ");
constexpr int TimeoutMs = 5000;
constexpr int ReadyTimeoutMs = 60000;
constexpr int Repetitions = 30;

// A connection of the benchmark's own: the delimiter goes out on it, so the clock starts as it leaves,
// and a window's title is read on it without starting a program.
Display *display = nullptr;

void pressDelimiter()
{
    const KeyCode space = XKeysymToKeycode(display, XK_space);
    XTestFakeKeyEvent(display, space, True, 0);
    XTestFakeKeyEvent(display, space, False, 0);
    XFlush(display);
}

QString windowTitle(const QString &windowId)
{
    static const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    XTextProperty property {};
    QString title;
    if (XGetTextProperty(display, Window(windowId.toULong()), &property, netName) && property.value) {
        title = QString::fromUtf8(reinterpret_cast<const char *>(property.value), int(property.nitems));
        XFree(property.value);
    }
    return title;
}

// What a terminal shows of the bytes its program got: an erase key takes back the character before it.
QString terminalText(const QByteArray &received)
{
    QString shown;
    for (const QChar character : QString::fromUtf8(received)) {
        if (character == QChar(0x7f) || character == QChar(0x08))
            shown.chop(1);
        else
            shown += character;
    }
    return shown;
}

// An application the text is typed into: how to empty it and what it shows now.
struct Target
{
    QString name;
    std::unique_ptr<TitledApplication> application;
    std::function<bool()> clear;
    std::function<QString()> shown;
};

// The text expander timed: how it is set up and started.
struct Expander
{
    QString name;
    std::function<bool(QString &error)> start;
    std::function<void()> stop;
};

bool waitForShown(const Target &target, const QString &text, int timeoutMs = TimeoutMs)
{
    return LatencyBenchmark::waitFinely([&] { return target.shown() == text; }, timeoutMs);
}

// One expansion: focus and empty the target, type the abbreviation, then time the delimiter until the
// expansion shows; empty, with the reason, on failure.
std::optional<qint64> expandOnce(const Target &target, QString &error)
{
    if (!target.application->activate()) {
        error = target.application->error();
        return std::nullopt;
    }
    if (!target.clear() || !waitForShown(target, QString())) {
        error = target.name + " did not empty: " + target.shown();
        return std::nullopt;
    }
    QProcess::execute(QStringLiteral("xdotool"), { "type", "--delay", "30", Abbreviation });
    if (!waitForShown(target, Abbreviation)) {
        error = target.name + " did not show the abbreviation: " + target.shown();
        return std::nullopt;
    }
    QElapsedTimer sinceDelimiter;
    sinceDelimiter.start();
    pressDelimiter();
    if (!waitForShown(target, Shown)) {
        error = target.name + " did not show the expansion: " + target.shown();
        return std::nullopt;
    }
    return sinceDelimiter.nsecsElapsed();
}

// An expander is ready once it has expanded the abbreviation.
bool becameReady(const Target &target)
{
    return LatencyBenchmark::waitFinely(
        [&] {
            QString error;
            return expandOnce(target, error).has_value();
        },
        ReadyTimeoutMs);
}

std::unique_ptr<Target> firefox(const QString &folder)
{
    auto target = std::make_unique<Target>();
    target->name = QStringLiteral("Firefox");
    if (!BrowserPage::write(folder))
        return nullptr;
    target->application = BrowserPage::open(BrowserPage::Browser::Firefox, folder);
    if (!target->application->isInstalled()
        || !target->application->start(BrowserPage::title(BrowserPage::Browser::Firefox)))
        return nullptr;
    TitledApplication *application = target->application.get();
    target->clear = [] {
        return QProcess::execute(QStringLiteral("xdotool"), { "key", "ctrl+a", "BackSpace" }) == 0;
    };
    target->shown = [application] { return BrowserPage::text(windowTitle(application->windowId())); };
    return target;
}

// The terminal's program takes every byte as it comes and appends it to the file, which the benchmark
// empties between expansions.
std::unique_ptr<Target> terminal(const QString &folder)
{
    const QString received = QDir(folder).filePath(QStringLiteral("terminal.bytes"));
    if (QFile file(received); !file.open(QIODevice::WriteOnly))
        return nullptr;
    auto target = std::make_unique<Target>();
    target->name = QStringLiteral("xfce4-terminal");
    target->application = std::make_unique<TitledApplication>(QStringLiteral("xfce4-terminal"),
        QStringList { "--disable-server", "--title", "bench-terminal", "-x", "sh", "-c",
            QStringLiteral("stty raw -echo && exec cat >> '%1'").arg(received) });
    if (!target->application->isInstalled()
        || !target->application->start(QRegularExpression("^bench-terminal$")))
        return nullptr;
    target->clear = [received] { return QFile::resize(received, 0); };
    target->shown = [received] {
        QFile file(received);
        return file.open(QIODevice::ReadOnly) ? terminalText(file.readAll()) : QString();
    };
    return target;
}

Expander tallowfen(TallowfenProcess &process)
{
    return { QStringLiteral("Tallowfen"),
        [&process](QString &error) {
            const bool written = UserFiles::writeShortcutFile(ShortcutSamples::group(
                0, {}, { ShortcutSamples::shortcut(Abbreviation, QStringLiteral("Best regards"), true) }));
            error = written ? process.error() : QStringLiteral("the shortcut file could not be written");
            return written && process.start();
        },
        [&process] { process.stop(); } };
}

// AutoKey reads the configuration that the peer benchmark's script writes under XDG_CONFIG_HOME.
Expander autoKey(QProcess &process)
{
    return { QStringLiteral("AutoKey"),
        [&process](QString &error) {
            const QString setup
                = QDir(qEnvironmentVariable("PEER_BENCH", QStringLiteral("../shared/peer-bench")))
                      .absoluteFilePath(QStringLiteral("autokey_setup.py"));
            if (!QFile::exists(setup)
                || QStandardPaths::findExecutable(QStringLiteral("autokey-gtk")).isEmpty()) {
                error = QStringLiteral("AutoKey is not timed: no autokey-gtk, or no ") + setup;
                return false;
            }
            if (QProcess::execute(QStringLiteral("/usr/bin/python3"), { setup, "--mode", "kb" }) != 0) {
                error = setup + QStringLiteral(" failed");
                return false;
            }
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.setStandardOutputFile(QProcess::nullDevice());
            process.start(QStringLiteral("autokey-gtk"), {});
            error = process.errorString();
            return process.waitForStarted();
        },
        [&process] {
            process.terminate();
            if (!process.waitForFinished(5000))
                process.kill();
            process.waitForFinished();
        } };
}

// The expander that runs now: the first try of an expander's benchmark stops the other one and starts it.
const Expander *running = nullptr;

bool runOnly(const Expander &expander, QString &error)
{
    if (running == &expander)
        return true;
    if (running)
        running->stop();
    running = expander.start(error) ? &expander : nullptr;
    return running;
}

// Times each expander in each target, all of one expander's first; each pair is timed once the expander
// has expanded there.
int timeExpanders(const std::vector<Expander> &expanders, const std::vector<std::unique_ptr<Target>> &targets,
    int argc, char *argv[])
{
    benchmark::Initialize(&argc, argv);
    for (const Expander &expander : expanders) {
        for (const std::unique_ptr<Target> &target : targets) {
            const QString name = QStringLiteral("BM_%1/%2").arg(target->name, expander.name);
            auto ready = std::make_shared<bool>(false);
            LatencyBenchmark::registerTries(qPrintable(name), Repetitions,
                [&expander, timed = target.get(), ready](QString &error) -> std::optional<qint64> {
                    if (!runOnly(expander, error))
                        return std::nullopt;
                    if (!*ready && !(*ready = becameReady(*timed))) {
                        error = expander.name + QStringLiteral(" never expanded in ") + timed->name;
                        return std::nullopt;
                    }
                    return expandOnce(*timed, error);
                });
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (running)
        running->stop();
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return runOnOwnDesktop(argc, argv, [&] {
        display = XOpenDisplay(nullptr);
        WindowManager windowManager;
        QTemporaryDir folder;
        int result = 1;
        if (windowManager.start()) {
            std::vector<std::unique_ptr<Target>> targets;
            targets.push_back(firefox(folder.path()));
            targets.push_back(terminal(folder.path()));
            TallowfenProcess tallowfenProcess;
            QProcess autoKeyProcess;
            if (targets[0] && targets[1])
                result = timeExpanders(
                    { tallowfen(tallowfenProcess), autoKey(autoKeyProcess) }, targets, argc, argv);
            else
                qCritical("Firefox ESR or xfce4-terminal did not start");
        } else {
            qCritical("%s", qPrintable(windowManager.error()));
        }
        XCloseDisplay(display);
        return result;
    });
}
