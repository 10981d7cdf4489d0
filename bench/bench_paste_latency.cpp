// Time from a typed delimiter to the pasted text showing in another
// application, the path of every expansion: the input monitor sees the
// delimiter, the text goes to the clipboard, the abbreviation is deleted with
// synthetic keys and the paste chord is pressed; the target window fetches the
// clipboard and shows the text.
//
// Run it by hand; it starts its own Xvfb and target window:
//   build/bench/bench_paste_latency
#include "DesktopTools.h"
#include "LatencyBenchmark.h"
#include "ProgramBenchmarks.h"
#include "TargetWindow.h"
#include "platform/InputMonitor.h"
#include "platform/KeySender.h"
#include "platform/Pasteboard.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>

namespace {

const QString Abbreviation = QStringLiteral("tfx");
const QString Expansion = QStringLiteral("Tallowfen pasted this sentence.");
constexpr int TimeoutMs = 5000;

// Processes events until the target shows the text.
bool waitForLine(const TargetWindow &target, const QString &text)
{
    return LatencyBenchmark::waitFinely([&] { return target.lineText() == text; }, TimeoutMs);
}

// What the engine does on a delimiter after an abbreviation.
void expand(qsizetype typed)
{
    Platform::get<Pasteboard>().write(PasteboardContents::plainText(Expansion));
    Platform::get<KeySender>().pressKey(MacKeys::Delete, 0, int(typed));
    Platform::get<KeySender>().pressChord(KeySender::Chord::Paste);
}

// The target window, started once by main() and warmed up with one untimed
// expansion, so the figures show the path of a program already running.
TargetWindow *target = nullptr;

// One expansion: clear the target's line, type the abbreviation and the
// delimiter, and return the time from seeing the delimiter to the pasted text
// in the target; empty, with the reason, on failure.
std::optional<qint64> expandOnce(QString &error)
{
    InputMonitor &monitor = Platform::get<InputMonitor>();
    std::optional<QElapsedTimer> sinceDelimiter;
    const auto connection = QObject::connect(&monitor, &InputMonitor::keyDown, [&](const KeyEvent &event) {
        if (event.synthetic || event.keyCode != MacKeys::Space || sinceDelimiter)
            return;
        sinceDelimiter.emplace();
        sinceDelimiter->start();
        expand(Abbreviation.size() + 1);
    });
    Platform::get<KeySender>().pressKey(MacKeys::A, MacKeys::Command, 1);
    Platform::get<KeySender>().pressKey(MacKeys::Delete, 0, 1);
    if (!waitForLine(*target, QString())) {
        error = QStringLiteral("the target line did not clear");
    } else {
        DesktopTools::xdotool({ "type", Abbreviation + ' ' });
        if (!waitForLine(*target, Expansion) || !sinceDelimiter)
            error = "the expansion did not arrive: " + target->lineText();
    }
    QObject::disconnect(connection);
    return error.isEmpty() ? std::optional(sinceDelimiter->nsecsElapsed()) : std::nullopt;
}

} // namespace

int main(int argc, char *argv[])
{
    return runOnOwnDesktop(argc, argv, [&] {
        TargetWindow window;
        target = &window;
        QString error;
        if (!window.start() || !Platform::get<InputMonitor>().enable() || !expandOnce(error)) {
            qCritical("Cannot set up: %s", qPrintable(window.error() + error));
            return 1;
        }
        LatencyBenchmark::registerTries("BM_PasteLatency", 20, expandOnce);
        runRegisteredBenchmarks(argc, argv);
        return 0;
    });
}
