// Time from the delimiter key press to the expansion shown in another
// application, through the real tallowfen executable: its event tap hears the
// space, the engine erases the abbreviation and pastes the expansion, and the
// target window fetches the clipboard and shows the text.
//
// Run it by hand; it starts its own Xvfb, tallowfen and target window:
//   build/bench/bench_expansion_latency
#include "E2ESession.h"
#include "FakeShortcutSource.h"
#include "LatencyBenchmark.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "TestMain.h"
#include "foundation/PropertyList.h"
#include "model/Path.h"
#include "model/toDictFile.h"
#include "platform/KeySender.h"

#include <QElapsedTimer>
#include <algorithm>
#include <optional>
#include <unistd.h>

namespace {

const QString Abbreviation = QStringLiteral("tfx");
const QString Expansion = QStringLiteral("Tallowfen expanded this sentence.");
constexpr int TimeoutMs = 5000;

TargetWindow *target = nullptr;

bool writeShortcutFile()
{
    const ShortcutNode::Ptr group
        = FakeShortcutSource::group(0, {}, { FakeShortcutSource::shortcut(Abbreviation, Expansion) });
    return PropertyList::writeFile(
        Path::shortcutPath(), QVariantList { QVariant::fromValue(toDict::dictFromShortcutNode(*group)) })
        .ok();
}

// Processes events until the target shows the text; finer than the test helpers' waits.
bool waitForLine(const QString &text)
{
    QElapsedTimer waited;
    waited.start();
    while (target->lineText() != text) {
        if (waited.elapsed() > TimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        usleep(200);
    }
    return true;
}

// One expansion: clear the line, type the abbreviation, then time the space
// until the expansion shows; empty, with the reason, on failure.
std::optional<qint64> expandOnce(QString &error)
{
    KeySender &keys = Platform::get<KeySender>();
    keys.pressKey(MacKeys::A, MacKeys::Command, 1);
    keys.pressKey(MacKeys::Delete, 0, 1);
    if (!waitForLine(QString())) {
        error = QStringLiteral("the target line did not clear");
        return std::nullopt;
    }
    keys.pressKey(MacKeys::T, 0, 1);
    keys.pressKey(MacKeys::F, 0, 1);
    keys.pressKey(MacKeys::X, 0, 1);
    if (!waitForLine(Abbreviation)) {
        error = "the abbreviation did not arrive: " + target->lineText();
        return std::nullopt;
    }
    QElapsedTimer sinceDelimiter;
    sinceDelimiter.start();
    keys.pressKey(MacKeys::Space, 0, 1);
    if (!waitForLine(Expansion)) {
        error = "the expansion did not arrive: " + target->lineText();
        return std::nullopt;
    }
    return sinceDelimiter.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    E2ESession session;
    if (!session.isReady()) {
        qCritical("%s", qPrintable(session.error()));
        return 1;
    }
    QApplication app(argc, argv);
    int result = 0;
    {
        TallowfenProcess tallowfen;
        TargetWindow window;
        target = &window;
        QString error;
        if (!writeShortcutFile() || !tallowfen.start() || !window.start() || !expandOnce(error)) {
            qCritical("Cannot set up: %s", qPrintable(tallowfen.error() + window.error() + error));
            result = 1;
        } else {
            LatencyBenchmark::registerTries("BM_ExpansionLatency", 50, expandOnce);
            benchmark::Initialize(&argc, argv);
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
    }
    Platform::resetForTesting();
    return result;
}
