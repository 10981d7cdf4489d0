// Recording one new clip into the clip history, as the clipboard poller does:
// the duplicate check reads the text of every older clip, the clip's two
// files are written, and the whole storages archive is written again.
#include "foundation/NotificationCenter.h"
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

namespace {

QByteArray clipData(qint64 n)
{
    return *StyledItem::archivedText(
        StyledText(QString("Clip number %1, a copied line of ordinary length.").arg(n)));
}

// A registry in a fresh data folder whose "History" holds `count` clips.
StringStoragePtr historyOf(qint64 count)
{
    StorageRegistry::resetForTesting();
    MSettings::instance().setAllowsClipsDuplicate(false); // filling needs no duplicate check
    auto history = StringStoragePtr::create(); // not yet registered: no archive per clip while filling
    history->setStorageName(StorageRegistry::HistoryName);
    history->setStorageType(StringStorage::ClippingsType);
    history->setStoragePath(QDir(StorageRegistry::storagesPath()).filePath(StorageRegistry::HistoryName));
    QDir().mkpath(history->storagePath());
    for (qint64 n = 0; n < count; ++n)
        history->insertStringData(clipData(n), QVariantList { "text/plain;charset=utf-8" });
    StorageRegistry::sharedRegistry().addStorage(history);
    return history;
}

void record(benchmark::State &state, bool removeDuplicates)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const StringStoragePtr history = historyOf(state.range(0));
    MSettings::instance().setAllowsClipsDuplicate(removeDuplicates);
    qint64 n = state.range(0);
    for (auto _ : state)
        history->insertStringData(clipData(n++), QVariantList { "text/plain;charset=utf-8" });
    state.counters["archive_bytes"] = double(QFileInfo(StorageRegistry::dataPath()).size());
    StorageRegistry::resetForTesting();
}

// Duplicate removal on, as by default: every older clip's text is read.
void recordOneClip(benchmark::State &state)
{
    record(state, true);
}

// The same with duplicates kept, which shows what the duplicate check costs.
void recordOneClipKeepingDuplicates(benchmark::State &state)
{
    record(state, false);
}

} // namespace

BENCHMARK(recordOneClip)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(recordOneClipKeepingDuplicates)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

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
