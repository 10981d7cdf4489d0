// Quit of the whole program with a large data set: 1,000 shortcuts and 100, 1,000 or 10,000 clips. The
// program is started, its storages read and one copy recorded; then the time from the session's request
// to quit (SIGTERM) to the end of the process is measured.
//
// Run it by hand; it starts its own Xvfb and writes the data into temporary folders:
//   build/bench/bench_quit
#include "ClipHistory.h"
#include "DesktopTools.h"
#include "ProgramBenchmarks.h"
#include "TallowfenProcess.h"
#include "TestMain.h"
#include "UserFiles.h"
#include "engine/ClipboardHistoryManager.h"
#include "model/StorageRegistry.h"

#include <QDir>
#include <QElapsedTimer>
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

void BM_QuitAfterACopy(benchmark::State &state)
{
    writeClips(state.range(0));
    qint64 copies = 0;
    for (auto _ : state) {
        TallowfenProcess program;
        if (!program.start(QStringLiteral("tallowfen.model.info=true"))
            || !DesktopTools::waitFor([&] { return program.log().contains(StoragesRead); }, TimeoutMs)) {
            state.SkipWithError("The program did not start or read its storages");
            return;
        }
        const QString copy = QStringLiteral("Copy %1 before quitting").arg(++copies);
        DesktopTools::writeClipboard(copy.toUtf8());
        DesktopTools::waitFor([&] { return ClipHistory::newestTextOnDisk() == copy; }, TimeoutMs);
        QElapsedTimer elapsed;
        elapsed.start();
        const bool stopped = program.stop();
        state.SetIterationTime(double(elapsed.nsecsElapsed()) / 1e9);
        if (!stopped) {
            state.SkipWithError("The program did not quit cleanly");
            return;
        }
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

int main(int argc, char *argv[])
{
    TestEnvironment environment;
    return runProgramBenchmarks(argc, argv, [] {
        if (!UserFiles::writeManyShortcuts(ShortcutCount))
            qFatal("Cannot write the shortcut file");
    });
}
