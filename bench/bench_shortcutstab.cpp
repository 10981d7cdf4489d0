// The Shortcuts tab over 1,000 shortcuts in 50 groups, its window shown
// (off screen), with the lists laid out after each step (goal: 16 ms each):
// - editShortcut: a shortcut renamed as the user types in the abbreviation field;
// - addAndRemoveShortcut: a shortcut added to the selected group and removed
//   again, each a change of the tree's shape;
// - oneLetterSearch: a one-letter search applied to both lists (the clearing
//   search is not timed).
#include "model/MDict.h"
#include "platform/Platform.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "ui/shortcuts/FoldersController.h"
#include "ui/shortcuts/ShortcutsTabPage.h"

#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Groups = 50;
constexpr int ShortcutsPerGroup = 20;

// The page over a tree of 1,000 shortcuts, made by the first benchmark for all of them; main() drops it
// while the application still runs, as a window must go before it.
std::unique_ptr<ShortcutsTabPage> &pageHolder()
{
    static std::unique_ptr<ShortcutsTabPage> page;
    return page;
}

std::unique_ptr<ShortcutsTabPage> makePage()
{
    ShortcutNodeList roots;
    for (int g = 0; g < Groups; ++g) {
        auto group = ShortcutNode::create(
            ShortcutTreeNode::nodeDataGroup(QString("Group %1").arg(g), ShortcutTreeNode::AllApps, {}));
        for (int s = 0; s < ShortcutsPerGroup; ++s) {
            group->appendChild(
                ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(QString(";g%1s%2").arg(g).arg(s),
                    QString("Expansion %1 of group %2, a sentence.").arg(s).arg(g))));
        }
        roots << group;
    }
    MDict::instance().setMyShortcuts(roots);
    auto made = std::make_unique<ShortcutsTabPage>();
    made->resize(900, 600);
    made->show();
    QApplication::processEvents();
    return made;
}

ShortcutsTabPage &page()
{
    if (!pageHolder())
        pageHolder() = makePage();
    return *pageHolder();
}

void settle()
{
    QApplication::processEvents();
    QApplication::processEvents();
}

void editShortcut(benchmark::State &state)
{
    ShortcutsTabPage &tab = page();
    const ShortcutNode::Ptr group = MDict::mainContent().at(Groups / 2);
    tab.folders().selectGroup(group);
    tab.folders().selectShortcut(group->childNodes().at(ShortcutsPerGroup / 2));
    int n = 0;
    for (auto _ : state) {
        tab.replaceTextField()->setText(QString(";edited%1").arg(n++));
        settle();
    }
}

void addAndRemoveShortcut(benchmark::State &state)
{
    ShortcutsTabPage &tab = page();
    const ShortcutNode::Ptr group = MDict::mainContent().at(Groups / 2);
    tab.folders().selectGroup(group);
    for (auto _ : state) {
        const auto node = ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";new", QString("new")));
        MDict::instance().insertNode(node, group, 0);
        settle();
        MDict::instance().removeNode(node);
        settle();
    }
}

void oneLetterSearch(benchmark::State &state)
{
    page();
    for (auto _ : state) {
        MDict::setPredicate(SearchPredicate::contains("7", SearchPredicate::Fields::NameOrExpansion));
        settle();
        state.PauseTiming();
        MDict::setPredicate(SearchPredicate::noFilter());
        settle();
        state.ResumeTiming();
    }
}

} // namespace

BENCHMARK(editShortcut)->Unit(benchmark::kMillisecond);
BENCHMARK(addAndRemoveShortcut)->Unit(benchmark::kMillisecond);
BENCHMARK(oneLetterSearch)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir folders;
    qputenv("XDG_CONFIG_HOME", folders.filePath("config").toUtf8());
    qputenv("XDG_DATA_HOME", folders.filePath("data").toUtf8());
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false");
    FakeKeyValueStore::install();
    FakeUserDefaults::install();
    FakeAlerts::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pageHolder().reset();
    MDict::resetForTesting();
    Platform::resetForTesting();
    return 0;
}
