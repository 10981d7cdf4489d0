// The selection popup's Paste, in its own Xvfb with the real program and a Qt target window: from the
// release of the left button on the Paste button of a row opened by a hold over the field to the
// clipboard's text shown in the field, over 20 tries (goal: 30 ms). Each try puts a new text on the
// clipboard with xclip and empties the field first.
//
// Run it by hand: build/bench/bench_popupactions
#include "DesktopTools.h"
#include "E2ESession.h"
#include "LatencyBenchmark.h"
#include "PopupRow.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "TestMain.h"
#include "XTestDesktop.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/linux/PlistKeyValueStore.h"

#include <QElapsedTimer>

namespace {

constexpr int Tries = 20;
constexpr int TimeoutMs = 3000;

// Processes events until the target shows the text.
bool waitForLine(const TargetWindow &target, const QString &text)
{
    return LatencyBenchmark::waitFinely([&] { return target.lineText() == text; }, TimeoutMs);
}

std::optional<qint64> releaseToPasted(
    XTestDesktop &desktop, TargetWindow &target, int attempt, QString &error)
{
    const QString text = QStringLiteral("pasted by the row %1").arg(attempt);
    if (!target.focus() || !target.clear(TargetWindow::Field::LineEdit)
        || !DesktopTools::writeClipboard(text.toUtf8()).ok()) {
        error = QStringLiteral("the field or the clipboard could not be set up");
        return std::nullopt;
    }
    // A hold over the empty field offers the one button, Paste.
    const QRect window = PopupRow::geometryOf(target.windowId());
    desktop.drain();
    desktop.move(window.topLeft() + QPoint(150, 15));
    desktop.button(true);
    const bool shown = desktop.waitForPopup(true, TimeoutMs);
    desktop.button(false);
    if (!shown) {
        error = QStringLiteral("no row within %1 ms").arg(TimeoutMs);
        return std::nullopt;
    }
    desktop.move(PopupRow::geometryOf(PopupRow::window()).center());
    desktop.button(true);
    QElapsedTimer elapsed;
    desktop.button(false);
    elapsed.start();
    if (!waitForLine(target, text)) {
        error = "the text did not arrive: " + target.lineText();
        return std::nullopt;
    }
    const qint64 nanoseconds = elapsed.nsecsElapsed();
    desktop.waitForPopup(false, TimeoutMs);
    return nanoseconds;
}

} // namespace

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    E2ESession session;
    if (!session.isReady())
        qFatal("%s", qPrintable(session.error()));
    QApplication app(argc, argv);
    {
        PlistKeyValueStore store;
        store.setValue(IOSMenuSettingsHolder::IsActiveKey, false);
        store.setValue(IOSMenuSettingsHolder::ActionsAvailableKey, QVariantList { 0 });
        store.synchronize();
    }
    TallowfenProcess tallowfen;
    if (!tallowfen.start())
        qFatal("%s", qPrintable(tallowfen.error()));
    TargetWindow target;
    if (!target.start())
        qFatal("%s", qPrintable(target.error()));
    DesktopTools::xdotool({ "windowmove", "--sync", target.windowId(), "200", "300" });
    DesktopTools::xdotool({ "windowraise", target.windowId() });
    XTestDesktop desktop;
    int attempt = 0;
    LatencyBenchmark::registerTries("release of Paste to the text in the field", Tries,
        [&](QString &error) { return releaseToPasted(desktop, target, ++attempt, error); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    target.stop();
    tallowfen.stop();
    Platform::resetForTesting();
    return 0;
}
