// The clip history at 100, 1,000 and 10,000 clips:
// - recordOneClip: the main-thread work of recording one new clip as the
//   clipboard poller does (goal: at most 20 ms at 10,000 clips): the duplicate
//   check against the digests in memory, the clip's two files, and the copy of
//   the storages that the archive is then written from; archive_bytes is the
//   size of the storages archive (goal: at most 4 MB at 10,000 short clips);
// - writeArchive: the archive write itself, which runs away from the main thread;
// - readArchive: reading the archive as a start of the program does.
#include "ClipHistoryBench.h"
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
#include "platform/fake/FakeWorkspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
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
        StorageRegistry::sharedRegistry().flush(); // the write ends before the next copy, as between polls
        state.ResumeTiming();
    }
    state.counters["archive_bytes"] = double(QFileInfo(StorageRegistry::dataPath()).size());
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
BENCHMARK(writeArchive)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(readArchive)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false");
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
