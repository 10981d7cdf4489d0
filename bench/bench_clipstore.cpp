// The clip history at 100, 1,000 and 10,000 clips:
// - recordOneClip: the main-thread work of recording one new clip as the
//   clipboard poller does (goal: at most 20 ms at 10,000 clips): the duplicate
//   check against the digests in memory, the clip's two files, and the snapshot of
//   the storages that the archive is then written from; archive_bytes is the
//   size of the storages archive (goal: at most 4 MB at 10,000 short clips);
// - recordInFirstSecond: the main thread's processor time from the poll that
//   finds a copy until the clip is on top, for a copy made right after the
//   history has been read at a start, while the clip index is still learning
//   the clips' texts in the background (the index's taking in of what it
//   learnt, when it comes in that time, is counted too);
// - writeArchive: the archive write itself, which runs away from the main thread;
// - readArchive: reading the archive as a start of the program does.
#include "ClipHistoryBench.h"
#include "engine/ClipboardHistoryManager.h"
#include "engine/CustomEvent.h"
#include "foundation/NotificationCenter.h"
#include "model/ClipDigestIndex.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

namespace {

using namespace ClipHistoryBench;

void recordOneClip(benchmark::State &state)
{
    History::of(state.range(0));
    const StringStoragePtr history = History::reopened();
    MSettings::instance().setAllowsClipsDuplicate(true);
    qint64 n = state.range(0);
    for (auto _ : state) {
        history->insertStringData(clipData(n++), QVariantList { "text/plain;charset=utf-8" });
        QCoreApplication::processEvents(); // starts the archive write: the copy is taken here
        state.PauseTiming();
        // The write ends before the next copy, and the event loop takes its end in, as between polls.
        StorageRegistry::sharedRegistry().flush();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["archive_bytes"] = double(QFileInfo(StorageRegistry::dataPath()).size());
    StorageRegistry::resetForTesting();
}

double mainThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

void recordInFirstSecond(benchmark::State &state)
{
    History::of(state.range(0));
    MSettings::instance().setAllowsClipsDuplicate(true);
    FakePasteboard *pasteboard = FakePasteboard::install();
    CustomEvent pasteQueue;
    ClipboardHistoryManager poller(pasteQueue);
    qint64 n = state.range(0);
    for (auto _ : state) {
        StorageRegistry::resetForTesting();
        StorageRegistry::loadInBackground();
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        registry.startLoading();
        while (!registry.isLoaded())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        const StringStoragePtr history
            = registry.storageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
        const qsizetype before = history->storageDescription().size();
        pasteboard->setForeignContents(PasteboardContents::plainText(QString("First copy %1").arg(n++)));

        const double start = mainThreadSeconds();
        poller.askClipboard();
        while (history->storageDescription().size() == before)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.SetIterationTime(mainThreadSeconds() - start);
        registry.flush();
    }
    StorageRegistry::resetForTesting();
}

void writeArchive(benchmark::State &state)
{
    History::of(state.range(0));
    History::reopened();
    for (auto _ : state) {
        StorageRegistry::sharedRegistry().synchronize();
        StorageRegistry::sharedRegistry().flush();
    }
    state.counters["archive_bytes"] = double(QFileInfo(StorageRegistry::dataPath()).size());
    StorageRegistry::resetForTesting();
}

void readArchive(benchmark::State &state)
{
    History::of(state.range(0));
    for (auto _ : state) {
        StorageRegistry::resetForTesting();
        benchmark::DoNotOptimize(StorageRegistry::sharedRegistry().storages().size());
    }
    StorageRegistry::resetForTesting();
}

} // namespace

BENCHMARK(recordOneClip)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(recordInFirstSecond)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(writeArchive)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(readArchive)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    FakeKeyValueStore::install();
    FakeHotKeyCenter::install();
    FakeAlerts::install();
    FakeClock::install();
    FakeWorkspace::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
