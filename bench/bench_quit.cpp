// Quit of the whole program with a large data set: 1,000 shortcuts and 100, 1,000 or 10,000 clips, the
// time from the session's request to quit (SIGTERM) to the end of the process.
// - QuitAfterACopy: the program is started, its storages read and one copy recorded and written.
// - QuitAfterALongSession: 1,000 expansions are typed into a window, the selection popup's Copy is
//   pressed over a selection there, and a burst of copies is made; the quit comes as soon as the last
//   copy's clip file lands, while the history's archive is still being written (goal: under 300 ms).
//
// Run it by hand; it starts its own Xvfb and writes the data into temporary folders:
//   build/bench/bench_quit
#include "ClipCopier.h"
#include "ClipHistory.h"
#include "DesktopTools.h"
#include "PopupRow.h"
#include "ProgramBenchmarks.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "TestMain.h"
#include "UserFiles.h"
#include "engine/ClipboardHistoryManager.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/StorageRegistry.h"
#include "platform/linux/PlistKeyValueStore.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSet>
#include <benchmark/benchmark.h>

namespace {

constexpr int ShortcutCount = 1000;
constexpr int TimeoutMs = 30000;
const QString StoragesRead
    = QString(StorageRegistry::LoadedLog).left(QString(StorageRegistry::LoadedLog).indexOf(':'));

// Replaces the clip history on disk by one of `count` clips, unless it has that many already.
void writeClips(qint64 count)
{
    static qint64 written = -1;
    if (written == count)
        return;
    written = count;
    StorageRegistry::resetForTesting();
    QDir(StorageRegistry::storagesPath()).removeRecursively();
    UserFiles::writeClipHistory(count);
}

bool startWithStorages(TallowfenProcess &program)
{
    return program.start(QStringLiteral("tallowfen.model.info=true"))
        && DesktopTools::waitFor([&] { return program.log().contains(StoragesRead); }, TimeoutMs);
}

// Stops the program and takes the time of its quit as the iteration's.
bool timeTheQuit(benchmark::State &state, TallowfenProcess &program)
{
    QElapsedTimer elapsed;
    elapsed.start();
    const bool stopped = program.stop();
    state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
    if (!stopped)
        state.SkipWithError("The program did not quit cleanly");
    return stopped;
}

void BM_QuitAfterACopy(benchmark::State &state)
{
    writeClips(state.range(0));
    qint64 copies = 0;
    for (auto _ : state) {
        TallowfenProcess program;
        if (!startWithStorages(program)) {
            state.SkipWithError("The program did not start or read its storages");
            return;
        }
        const QString copy = QStringLiteral("Copy %1 before quitting").arg(++copies);
        DesktopTools::writeClipboard(copy.toUtf8());
        DesktopTools::waitFor([&] { return ClipHistory::newestTextOnDisk() == copy; }, TimeoutMs);
        if (!timeTheQuit(state, program))
            return;
    }
    StorageRegistry::resetForTesting();
}

constexpr int SessionExpansions = 1000;
constexpr int ExpansionsPerLine = 20;
constexpr int BurstCopies = 20;

// Types each abbreviation with its space and waits for its expansion; the field is emptied after each
// line of them.
bool typeExpansions(TargetWindow &target)
{
    for (int n = 0; n < SessionExpansions; ++n) {
        if (n % ExpansionsPerLine == 0 && !target.clear(TargetWindow::Field::LineEdit))
            return false;
        const QString expansion = QStringLiteral("Expansion number %1").arg(n);
        if (!DesktopTools::xdotool({ "type", QStringLiteral(";s%1 ").arg(n) }).ok()
            || !DesktopTools::waitFor(
                [&] { return target.lineText().trimmed().endsWith(expansion); }, TimeoutMs))
            return false;
    }
    return true;
}

// Selects the field's line with three clicks and presses the row's Copy.
bool copyWithThePopup(const TargetWindow &target)
{
    return DesktopTools::xdotool({ "mousemove", "--window", target.windowId(), "60", "15", "click",
                                     "--repeat", "3", "--delay", "80", "1" })
               .ok()
        && PopupRow::waitShown(TimeoutMs) && PopupRow::click({ "Copy" }, "Copy")
        && PopupRow::waitGone(TimeoutMs);
}

// Copies in quick succession; true once the last one's clip file has landed.
bool copyInABurst(int session)
{
    ClipCopier::Landings landings(
        QDir(StorageRegistry::storagesPath()).filePath(StorageRegistry::HistoryName));
    for (int n = 0; n < BurstCopies; ++n)
        DesktopTools::writeClipboard(QStringLiteral("Session %1 copy %2").arg(session).arg(n).toUtf8());
    QSet<QString> landed;
    QElapsedTimer waited;
    waited.start();
    while (landed.size() < BurstCopies && waited.elapsed() < TimeoutMs) {
        const QStringList names = landings.take(TimeoutMs);
        landed.unite(QSet<QString>(names.cbegin(), names.cend()));
    }
    return landed.size() >= BurstCopies;
}

void BM_QuitAfterALongSession(benchmark::State &state)
{
    writeClips(state.range(0));
    int sessions = 0;
    for (auto _ : state) {
        TallowfenProcess program;
        TargetWindow target;
        if (!startWithStorages(program) || !target.start()) {
            state.SkipWithError("The program or its target window did not start");
            return;
        }
        const char *failed = !typeExpansions(target) ? "The expansions did not all arrive"
            : !copyWithThePopup(target)              ? "The popup's Copy did not work"
            : !copyInABurst(++sessions)              ? "Not every copy of the burst was stored"
                                                     : nullptr;
        if (failed) {
            state.SkipWithError(failed);
            return;
        }
        if (!timeTheQuit(state, program))
            return;
    }
    StorageRegistry::resetForTesting();
}

} // namespace

BENCHMARK(BM_QuitAfterACopy)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->ReportAggregatesOnly(true);

BENCHMARK(BM_QuitAfterALongSession)
    ->Arg(10000)
    ->Iterations(1)
    ->Repetitions(5)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char *argv[])
{
    return runProgramBenchmarks(argc, argv, [] {
        if (!UserFiles::writeManyShortcuts(ShortcutCount))
            qFatal("Cannot write the shortcut file");
        // The popup is on with its Copy button, and the program opens no window over the target.
        PlistKeyValueStore store;
        store.setValue(IOSMenuSettingsHolder::IsActiveKey, false);
        store.setValue(IOSMenuSettingsHolder::ActionsAvailableKey, QVariantList { 0 });
        PlistUserDefaults defaults;
        defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"));
        if (!store.synchronize() || !defaults.synchronize())
            qFatal("Cannot write the switches");
    });
}
