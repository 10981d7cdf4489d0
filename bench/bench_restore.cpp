// A restore of the clip history from a local backup folder, as "Restore now"
// does it: the check of the backup's storages, the safety copy of the live
// ones, the swap, and the registry's reading of the restored archive, for
// 1,000 and 10,000 clips.
#include "ClipHistoryBench.h"
#include "backup/LocalTarget.h"
#include "backup/RestoreRunner.h"
#include "backup/RestoreSafety.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeUserDefaults.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

class NoSheet : public BackupSheet
{
public:
    void show(const QString &) override { }
    void close() override { }
};

void restoreStoragesLocally(benchmark::State &state)
{
    ClipHistoryBench::History::of(state.range(0));
    StorageRegistry::sharedRegistry();
    QTemporaryDir backup;
    if (auto copied = LocalTarget::backup(BackupItem::Storages, backup.path()); !copied) {
        state.SkipWithError(qPrintable(copied.error()));
        return;
    }
    BackupCoordinator coordinator;
    NoSheet sheet;
    RestoreRunner restorer(coordinator, sheet, [](BackupTarget::Kind) { return nullptr; });
    const QString copy = QDir(backup.path()).filePath(BackupItem::fileName(BackupItem::Storages));
    for (auto _ : state) {
        QTemporaryDir staging;
        RestoreSafety safety(staging.path());
        if (auto replaced
            = safety.replace({ { BackupItem::Storages, copy } }, false, QDateTime::currentDateTime());
            !replaced) {
            state.SkipWithError(qPrintable(replaced.error()));
            break;
        }
        restorer.refreshUIAfterRestore(safety.touched());
    }
    const StringStoragePtr history = StorageRegistry::sharedRegistry().storageWithName(
        StorageRegistry::HistoryName, StringStorage::ClippingsType);
    state.counters["clips"] = history ? double(history->storageDescription().size()) : 0.0;
    StorageRegistry::resetForTesting();
}

} // namespace

BENCHMARK(restoreStoragesLocally)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    FakeKeyValueStore::install();
    FakeHotKeyCenter::install();
    FakeUserDefaults::install();
    FakeAlerts::install();
    FakeClock::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
