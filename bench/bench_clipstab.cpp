// The Clips tab over a clip history of 10,000 clips, shown in an off-screen window:
// - newClip/1: the main-thread work from a new clip, its files written, going
//   into the history to the tab showing it (goal: at most 20 ms), the archive
//   copy included; newClip/0 is the same work with no tab, for comparison;
// - oneLetterSearch: a one-letter search (goal: at most 20 ms); counters give
//   the time the tab took to read every clip's text away from the main thread
//   after it woke, and the first search after that read.
#include "FakeEngine.h"
#include "model/ClipDigestIndex.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/storagetabs/ClipboardsTabController.h"
#include "ui/storagetabs/ClipsTabPage.h"
#include "ui/storagetabs/ShownClipsModel.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>

namespace {

constexpr qint64 ClipCount = 10'000;

QString clipText(qint64 n)
{
    return QString("Clip number %1, a copied line of ordinary length.").arg(n);
}

// A clip history of ClipCount clips, written once and read back as a start of the program reads it.
StringStoragePtr history()
{
    static const bool written = [] {
        auto history = StringStoragePtr::create();
        history->setStorageName(StorageRegistry::HistoryName);
        history->setStorageType(StringStorage::ClippingsType);
        const QString folder = QDir(StorageRegistry::storagesPath()).filePath(StorageRegistry::HistoryName);
        history->setStoragePath(folder);
        QDir().mkpath(folder);
        QList<StorageItemPtr> clips;
        for (qint64 n = ClipCount - 1; n >= 0; --n) {
            auto clip = QSharedPointer<StringDescription>::create();
            clip->setFilePath(QDir(folder).filePath(QString("%1.rtfd").arg(n)));
            clip->setString(StyledText(clipText(n)));
            clip->setName(PlainOrStyledText(clipText(n)));
            clip->setContext(QVariantList { "text/plain;charset=utf-8" });
            clips << clip;
        }
        history->replaceItems(clips);
        StorageRegistry::sharedRegistry().addStorage(history);
        StorageRegistry::sharedRegistry().flush();
        return true;
    }();
    Q_UNUSED(written)
    StorageRegistry::resetForTesting();
    StringStoragePtr history = StorageRegistry::sharedRegistry().storageWithName(
        StorageRegistry::HistoryName, StringStorage::ClippingsType);
    while (ClipDigestIndex::instance().isRefreshing())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return history;
}

struct ShownTab
{
    ShownTab()
        : page(engine.engine)
    {
        page.resize(900, 600);
        page.show();
        QCoreApplication::processEvents();
    }
    FakeEngine engine;
    ClipsTabPage page;
};

void newClip(benchmark::State &state)
{
    const StringStoragePtr clips = history();
    std::optional<ShownTab> tab;
    if (state.range(0))
        tab.emplace();
    qint64 n = ClipCount;
    for (auto _ : state) {
        state.PauseTiming();
        const auto clip = StringsRegistry::createDescriptionWithStringData<StringDescription>(
            clipText(n++).toUtf8(), clips->storagePath());
        state.ResumeTiming();
        clips->insertStringDescription(clip);
        QCoreApplication::processEvents(); // the table repaints, the archive copy is taken
        state.PauseTiming();
        StorageRegistry::sharedRegistry().flush();
        state.ResumeTiming();
    }
    StorageRegistry::resetForTesting();
}

void oneLetterSearch(benchmark::State &state)
{
    history();
    ShownTab tab;
    ClipboardsTabController &controller = tab.page.controller();
    QElapsedTimer timer;
    timer.start();
    while (controller.shownClips().isReadingTexts())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    state.counters["textsReadInBackground_ms"] = double(timer.restart());
    controller.search("7");
    QCoreApplication::processEvents();
    state.counters["firstSearch_ms"] = double(timer.elapsed());
    for (auto _ : state) {
        state.PauseTiming();
        controller.clipStorageUpdated();
        QCoreApplication::processEvents();
        state.ResumeTiming();
        controller.search("7");
        QCoreApplication::processEvents();
    }
    state.counters["shown"] = controller.shownClips().rowCount();
    StorageRegistry::resetForTesting();
}

} // namespace

BENCHMARK(newClip)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(oneLetterSearch)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false");
    QTemporaryDir config;
    QTemporaryDir data;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    FakeKeyValueStore::install();
    FakeHotKeyCenter::install();
    FakeAlerts::install();
    FakeClock::install();
    FakeWorkspace::install();
    FakeUserDefaults::install();
    MSettings::instance().setNoClipsManager(100);
    MSettings::instance().setAllowsClipsDuplicate(true);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
