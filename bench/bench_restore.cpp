// A restore of the clip history from a local backup folder, as "Restore now"
// does it: the check of the backup's storages, the safety copy of the live
// ones, the swap, and the registry's reading of the restored archive, for
// 1,000 and 10,000 clips (goal: 3 s for 10,000). And a backup of 1,000 clips
// to iCloud, a stand-in on 127.0.0.1 (goal: 2 s).
#include "ClipHistoryBench.h"
#include "StandInICloud.h"
#include "backup/ICloudTarget.h"
#include "backup/LocalTarget.h"
#include "backup/RestoreRunner.h"
#include "backup/RestoreSafety.h"
#include "foundation/AppFolders.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "web/CloudKitWebServicesStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// A sheet that shows nothing, so a restore runs without any window.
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
    // The backup is made once, outside the timed loop; if it fails, the benchmark is skipped with
    // its reason.
    if (auto copied = LocalTarget::backup(BackupItem::Storages, backup.path()); !copied) {
        state.SkipWithError(qPrintable(copied.error()));
        return;
    }
    BackupCoordinator coordinator;
    NoSheet sheet;
    // Restoring from a folder needs no backup target, so the factory returns none.
    RestoreRunner restorer(coordinator, sheet, [](BackupTarget::Kind) { return nullptr; });
    const QString copy = QDir(backup.path()).filePath(BackupItem::fileName(BackupItem::Storages));
    for (auto _ : state) {
        // Staged beside the live data, as the restore runner does.
        QTemporaryDir staging(AppFolders::applicationSupport() + QStringLiteral("/restore-XXXXXX"));
        RestoreSafety safety(staging.path());
        // Each iteration swaps the live storages for the backup's copy; if that fails, the
        // benchmark is skipped and the loop ends.
        if (auto replaced
            = safety.replace({ { BackupItem::Storages, copy } }, false, QDateTime::currentDateTime());
            !replaced) {
            state.SkipWithError(qPrintable(replaced.error()));
            break;
        }
        // The registry's reading of the restored archive happens here, inside the timed part.
        restorer.refreshUIAfterRestore(safety.touched());
    }
    const StringStoragePtr history = StorageRegistry::sharedRegistry().storageWithName(
        StorageRegistry::HistoryName, StringStorage::ClippingsType);
    // The clip count of the restored history; 0 if the history storage is missing.
    state.counters["clips"] = history ? double(history->storageDescription().size()) : 0.0;
    // The registry is reset so the next argument starts from an empty one.
    StorageRegistry::resetForTesting();
}

void backUpClipsToICloud(benchmark::State &state)
{
    ClipHistoryBench::History::of(state.range(0));
    StorageRegistry::sharedRegistry();
    StandInICloud icloud;
    icloud.writeServicesIni();
    CloudKitWebServicesStore store;
    QEventLoop waiting;
    // Setting the token is asynchronous; the loop runs until its callback arrives, whatever the
    // result.
    store.setWebAuthToken(StandInICloud::Token, [&](bool, const QString &) { waiting.quit(); });
    waiting.exec();
    ICloudTarget target(store);
    // Each iteration runs the same event loop until the upload reports back; a failure skips the
    // benchmark and ends the loop.
    for (auto _ : state) {
        bool succeeded = false;
        target.uploadClipsToIcloud([&](bool success, const QString &) {
            succeeded = success;
            waiting.quit();
        });
        waiting.exec();
        if (!succeeded) {
            state.SkipWithError("the backup failed");
            break;
        }
    }
    state.counters["records"] = double(icloud.data(ICloudTarget::ClipsType).size());
    StorageRegistry::resetForTesting();
}

} // namespace

BENCHMARK(backUpClipsToICloud)->Arg(1000)->Iterations(3)->Unit(benchmark::kMillisecond);
// Both sizes run exactly three iterations each.
BENCHMARK(restoreStoragesLocally)->Arg(1000)->Arg(10000)->Iterations(3)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Debug and info logging is switched off so it stays out of the timings.
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    // The fakes are installed before any benchmark runs, so no real key store, hot keys, defaults,
    // alerts, clock or secret store is used.
    FakeKeyValueStore::install();
    FakeHotKeyCenter::install();
    FakeUserDefaults::install();
    FakeAlerts::install();
    FakeClock::install();
    FakeSecretStore::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
