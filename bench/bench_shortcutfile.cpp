// The shortcut file, in groups of 100 shortcuts, every tenth shortcut with a
// styled expansion:
// - BM_SaveShortcutFile, BM_LoadShortcutFile: writing and reading all of it at
//   10,000 shortcuts, as a quit, a backup and a start do;
// - BM_CoalescedSave at 1,000 and 10,000 shortcuts: the main thread's processor
//   time for one edit of a shortcut and the save that follows it (goal: under
//   5 ms at 10,000): the edit, the copy of the tree the file is written from,
//   and taking in the end of the write, which itself runs away from the main
//   thread; to_disk_ms is the time from the edit until the file was replaced
//   (the save delay and the write: within a second).
#include "model/MDict.h"
#include "model/Path.h"
#include "platform/fake/FakeAlerts.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>

namespace {

StyledText styledExpansion(const QString &name)
{
    TextAttributes bold;
    bold.bold = true;
    bold.fontFamily = QStringLiteral("Serif");
    bold.fontSize = 13;
    TextAttributes coloured;
    coloured.foreground = QColor(20, 80, 160);
    coloured.link = QStringLiteral("https://example.org/") + name;
    StyledText text(QStringLiteral("Styled expansion of "), bold);
    text.append(StyledText(name, coloured));
    text.append(StyledText(QStringLiteral(", with a second line\nand a third."), bold));
    return text;
}

ShortcutNodeList benchTree(qint64 shortcuts = 10000)
{
    ShortcutNodeList roots;
    for (int g = 0; g < shortcuts / 100; ++g) {
        auto group = ShortcutNode::create(
            ShortcutTreeNode::nodeDataGroup(QStringLiteral("Group %1").arg(g), 1, { "Mail", "Safari" }));
        for (int s = 0; s < 100; ++s) {
            const QString name = QStringLiteral("sc%1x%2").arg(g).arg(s);
            const PlainOrStyledText expansion = s % 10 == 0
                ? PlainOrStyledText(styledExpansion(name))
                : PlainOrStyledText(QStringLiteral("Expansion of ") + name);
            group->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(name, expansion)));
        }
        roots.append(group);
    }
    return roots;
}

// The folders point into a temporary folder, so nothing real is read or written.
class BenchFolder
{
public:
    explicit BenchFolder(qint64 shortcuts = 10000)
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        MDict::resetForTesting();
        MDict::instance().setMyShortcuts(benchTree(shortcuts));
    }
    ~BenchFolder() { MDict::resetForTesting(); }

private:
    QTemporaryDir m_dir;
};

void BM_SaveShortcutFile(benchmark::State &state)
{
    BenchFolder folder;
    const QString path = Path::shortcutPath();
    for (auto _ : state) {
        if (!MDict::instance().saveDictionary(path).ok())
            state.SkipWithError("the shortcut file was not written");
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}
BENCHMARK(BM_SaveShortcutFile)->Unit(benchmark::kMillisecond);

void BM_LoadShortcutFile(benchmark::State &state)
{
    BenchFolder folder;
    const QString path = Path::shortcutPath();
    if (!MDict::instance().saveDictionary(path).ok())
        state.SkipWithError("the shortcut file was not written");
    for (auto _ : state) {
        const ShortcutNodeList roots = MDict::instance().loadDataWithPath(path);
        if (roots.size() != 100)
            state.SkipWithError("the shortcut file did not read back");
        benchmark::DoNotOptimize(roots);
    }
}
BENCHMARK(BM_LoadShortcutFile)->Unit(benchmark::kMillisecond);

double mainThreadSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// The dictionary logs the end of each save it made away from the main thread, once it has taken it in.
bool saveEnded = false;
QtMessageHandler otherHandler = nullptr;

void watchForSaveEnd(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (message.startsWith(QString::fromLatin1(MDict::SaveLog).section(QLatin1Char('%'), 0, 0)))
        saveEnded = true;
    else
        otherHandler(type, context, message);
}

void BM_CoalescedSave(benchmark::State &state)
{
    BenchFolder folder(state.range(0));
    MDict &dict = MDict::instance();
    const ShortcutNode::Ptr shortcut = dict.myShortcuts().first()->childNodes().at(1);
    QLoggingCategory::setFilterRules(
        "tallowfen.*.debug=false\ntallowfen.*.info=false\ntallowfen.model.debug=true");
    otherHandler = qInstallMessageHandler(watchForSaveEnd);
    double toDiskMs = 0;
    int edit = 0;
    for (auto _ : state) {
        saveEnded = false;
        QElapsedTimer wall;
        wall.start();
        double busy = mainThreadSeconds();
        dict.updateNode(shortcut,
            [&edit](ShortcutTreeNode &data) { data.setExpansion(QStringLiteral("Edited %1").arg(++edit)); });
        busy = mainThreadSeconds() - busy;
        while (!saveEnded) {
            const double start = mainThreadSeconds();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            busy += mainThreadSeconds() - start;
        }
        toDiskMs += double(wall.nsecsElapsed()) / 1e6;
        state.SetIterationTime(busy);
    }
    qInstallMessageHandler(otherHandler);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    state.counters["to_disk_ms"] = toDiskMs / double(state.iterations());
    state.counters["bytes"] = double(QFileInfo(Path::shortcutPath()).size());
}
BENCHMARK(BM_CoalescedSave)
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    FakeAlerts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
