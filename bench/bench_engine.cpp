// The engine's work for one typed word: the shortcut lookup, and the build of
// an expansion's mark-up.
#include "engine/snippetsParser.h"
#include "model/findString.h"

#include <benchmark/benchmark.h>

namespace {

// 100 groups of 100 shortcuts each, every group for all applications but one; the last group also holds
// the two shortcuts that the long expansion nests.
class BenchTree
{
public:
    BenchTree()
    {
        for (int g = 0; g < 100; ++g) {
            auto group = ShortcutNode::create(
                ShortcutTreeNode::nodeDataGroup(QString("Group %1").arg(g), 1, { "Mail" }));
            for (int s = 0; s < 100; ++s) {
                const QString name = QString("sc%1x%2").arg(g).arg(s);
                group->appendChild(ShortcutNode::create(
                    ShortcutTreeNode::nodeDataShortcut(name, QString("Expansion of " + name))));
            }
            m_roots.append(group);
        }
        m_roots.last()->appendChild(ShortcutNode::create(
            ShortcutTreeNode::nodeDataShortcut("sig", QString("Best regards,\nAnn (%d.%m.%Y)"))));
        m_roots.last()->appendChild(ShortcutNode::create(
            ShortcutTreeNode::nodeDataShortcut("addr", QString("1 Long Road, Fen Town, %Y"))));
    }

    const ShortcutNodeList &myShortcuts() const { return m_roots; }

private:
    ShortcutNodeList m_roots;
};

// About 1 KB: prose with date and time codes, a date shift, a cursor mark and two nested shortcuts.
QString longExpansion()
{
    QString text = "Dear customer,%|\nthank you for your order of %d.%m.%Y at %H:%M (%Z). ";
    while (text.size() < 900)
        text += "We will ship it within three working days, that is by %@3d%%d %N %Y; keep this note. ";
    return text + "\n%shortcut:sig%\n%shortcut:addr%";
}

void BM_LookupLastShortcut(benchmark::State &state)
{
    BenchTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            findString::findExpansionForShortcut(tree.myShortcuts(), "sc99x99", "TextEdit"));
}
BENCHMARK(BM_LookupLastShortcut);

// Most typed words are no abbreviation: the whole tree is walked.
void BM_LookupMiss(benchmark::State &state)
{
    BenchTree tree;
    for (auto _ : state)
        benchmark::DoNotOptimize(
            findString::findExpansionForShortcut(tree.myShortcuts(), "hello", "TextEdit"));
}
BENCHMARK(BM_LookupMiss);

void BM_BuildLongExpansion(benchmark::State &state)
{
    BenchTree tree;
    const PlainOrStyledText text = longExpansion();
    state.counters["characters"] = double(text.length());
    for (auto _ : state)
        benchmark::DoNotOptimize(snippetsParser::createExpansion(tree.myShortcuts(), text, "TextEdit"));
}
BENCHMARK(BM_BuildLongExpansion);

} // namespace

BENCHMARK_MAIN();
