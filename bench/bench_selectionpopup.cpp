// Selection popup latency, in its own Xvfb with the real program and a Qt target window whose field
// holds a line of text:
// - from the release of the left button that ends a drag over the text to the popup's row on screen,
//   over 30 drags (goal: 200 ms);
// - the main-thread work of the selection watcher for one left press, measured in this process
//   against the same desktop (goal: 1 ms). The recording side adds one query of the pointer's window.
//
// Run it by hand: build/bench/bench_selectionpopup
#include "DesktopTools.h"
#include "E2ESession.h"
#include "FakeEngine.h"
#include "LatencyBenchmark.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "TestMain.h"
#include "XTestDesktop.h"
#include "engine/GlobalTextSelectionObserver.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/linux/PlistKeyValueStore.h"

#include <QElapsedTimer>

namespace {
constexpr int Drags = 30;
constexpr int TimeoutMs = 3000;

QPoint fieldPoint(const QString &window, int x)
{
    const auto shell = DesktopTools::xdotool({ "getwindowgeometry", "--shell", window });
    QPoint origin;
    for (const QByteArray &line : shell.output.split('\n')) {
        if (line.startsWith("X="))
            origin.setX(line.mid(2).toInt());
        if (line.startsWith("Y="))
            origin.setY(line.mid(2).toInt());
    }
    return origin + QPoint(x, 15);
}

std::optional<qint64> releaseToRow(XTestDesktop &desktop, const QString &window, QString &error)
{
    desktop.move(fieldPoint(window, 20));
    desktop.button(true);
    desktop.move(fieldPoint(window, 60));
    desktop.move(fieldPoint(window, 90));
    desktop.drain();
    QElapsedTimer elapsed;
    desktop.button(false);
    elapsed.start();
    if (!desktop.waitForPopup(true, TimeoutMs)) {
        error = QStringLiteral("no popup within %1 ms").arg(TimeoutMs);
        return std::nullopt;
    }
    const qint64 nanoseconds = elapsed.nsecsElapsed();
    // A click elsewhere in the field closes the row and ends the selection.
    desktop.move(fieldPoint(window, 150));
    desktop.button(true);
    desktop.button(false);
    desktop.waitForPopup(false, TimeoutMs);
    QTest::qWait(200);
    return nanoseconds;
}

void BM_LeftPress(benchmark::State &state)
{
    FakeInputMonitor *monitor = FakeInputMonitor::install();
    monitor->enable();
    FakeEngine engine;
    engine.engine.commonObserver().setup();
    const PointerEvent press { PointerEvent::Press, MouseButton::Left, QCursor::pos(), false };
    const PointerEvent release { PointerEvent::Release, MouseButton::Left, QCursor::pos(), false };
    for (auto _ : state) {
        monitor->sendPointer(press);
        state.PauseTiming();
        monitor->sendPointer(release);
        state.ResumeTiming();
    }
}
} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    E2ESession session;
    if (!session.isReady())
        qFatal("%s", qPrintable(session.error()));
    E2ESession::exportAccessibility();
    QApplication app(argc, argv);
    {
        PlistKeyValueStore store;
        store.setValue(IOSMenuSettingsHolder::IsActiveKey, false);
        store.synchronize();
    }
    TallowfenProcess tallowfen;
    if (!tallowfen.start())
        qFatal("%s", qPrintable(tallowfen.error()));
    QTest::qWait(500); // the program switches the accessibility bus on; Qt programs look at start
    TargetWindow target;
    if (!target.start())
        qFatal("%s", qPrintable(target.error()));
    DesktopTools::xdotool({ "windowmove", "--sync", target.windowId(), "200", "300" });
    DesktopTools::xdotool({ "windowraise", target.windowId() });
    DesktopTools::xdotool({ "type", "one two three four" });
    XTestDesktop desktop;
    LatencyBenchmark::registerTries("release to row shown", Drags,
        [&](QString &error) { return releaseToRow(desktop, target.windowId(), error); });
    benchmark::RegisterBenchmark("main-thread time per left press", BM_LeftPress)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    target.stop();
    tallowfen.stop();
    Platform::resetForTesting();
    return 0;
}
