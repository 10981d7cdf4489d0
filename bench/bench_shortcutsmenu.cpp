// Building the status menu's Shortcuts submenu as it opens: 1,000 shortcuts in 50 groups, with label,
// abbreviation and expansion in every title. The goal is 30 ms.
#include "model/MDict.h"
#include "model/MSettings.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/widgets/ShortcutsMenuController.h"

#include <QApplication>
#include <QLoggingCategory>
#include <QMenu>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds 50 groups of 20 shortcuts, 1,000 in all; both indices go into each name (";sc3x7" for
// group 3, shortcut 7), so no two names repeat.
ShortcutNodeList benchTree()
{
    ShortcutNodeList roots;
    for (int g = 0; g < 50; ++g) {
        auto group = ShortcutNode::create(
            ShortcutTreeNode::nodeDataGroup(QStringLiteral("Group %1").arg(g), 2, { "Mail", "Text Editor" }));
        for (int s = 0; s < 20; ++s) {
            const QString name = QStringLiteral(";sc%1x%2").arg(g).arg(s);
            auto shortcut = ShortcutTreeNode::nodeDataShortcut(
                name, QStringLiteral("Expansion of %1 with a second line\nand\ta tab, %d").arg(name));
            shortcut->setLabel(QStringLiteral("Label of shortcut %1").arg(name));
            group->appendChild(ShortcutNode::create(shortcut));
        }
        roots.append(group);
    }
    return roots;
}

void buildShortcutsSubmenu(benchmark::State &state)
{
    // The tree and the three title settings are set once, outside the timed loop, so only the
    // menu's build is measured.
    MDict::instance().setMyShortcuts(benchTree());
    MSettings::instance().setIsShowNameCheck(true);
    MSettings::instance().setIsShowShortcutCheck(true);
    MSettings::instance().setIsShowExpansionCheck(true);
    ShortcutsMenuController controller;
    QMenu menu;
    // Each iteration rebuilds the same menu object, so every timing covers one full rebuild.
    for (auto _ : state) {
        controller.createShortcutsStatusMenu(&menu);
        // The menu should hold FixedItems plus one action per group (50); a build that leaves the
        // groups out would look fast, so it is reported as an error instead.
        if (menu.actions().size() != ShortcutsMenuController::FixedItems + 50)
            state.SkipWithError("the submenu does not list the groups");
    }
}

} // namespace

// Times are reported in milliseconds, the unit of the goal.
BENCHMARK(buildShortcutsSubmenu)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // The platform is picked when QApplication is constructed, so it must be set before that line.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    QTemporaryDir config;
    // Configuration and data paths point at the temporary folder, which is removed when main
    // returns.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    qputenv("XDG_DATA_HOME", config.path().toUtf8());
    // The fakes are installed before any benchmark runs, and the workspace reports "Mail" as the
    // active application, a name each group lists.
    FakeKeyValueStore::install();
    ActiveApplication mail;
    mail.name = QStringLiteral("Mail");
    FakeAlerts::install();
    FakeWorkspace::install()->setActiveApplication(mail);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
