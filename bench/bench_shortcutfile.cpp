// Loading and saving the shortcut file: 100 groups of 100 shortcuts, every
// tenth shortcut with a styled expansion.
#include "model/MDict.h"
#include "model/Path.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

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

ShortcutNodeList benchTree()
{
    ShortcutNodeList roots;
    for (int g = 0; g < 100; ++g) {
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
    BenchFolder()
    {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        MDict::resetForTesting();
        MDict::instance().setMyShortcuts(benchTree());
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

} // namespace

BENCHMARK_MAIN();
