// One keystroke in the Clips pane's field of the Clips tab's clip count, at
// 1,000 and 10,000 clips (goal: under 50 ms at 10,000, so typing stays
// fluid): the setting stored, the notice that has the storage registry write
// its archive again (the copy of the storages it writes from is taken on the
// main thread), and the save of all settings into their file. The archive
// write itself runs away from the main thread and is not counted.
#include "ClipHistoryBench.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/settings/ClipsPane.h"
#include "ui/widgets/NumberField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

namespace {

using namespace ClipHistoryBench;

void clipCountKeystroke(benchmark::State &state)
{
    History::of(state.range(0));
    History::reopened();
    FeatureSwitches switches;
    ClipsPane pane(switches);
    NumberField *field = pane.field(ClipsPane::ManagerField);
    int digit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        field->selectAll();
        const QChar typed = QChar(u'1' + digit++ % 9);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_1 + typed.digitValue() - 1, Qt::NoModifier, typed);
        state.ResumeTiming();
        QCoreApplication::sendEvent(field, &press);
        QCoreApplication::processEvents(); // the settings file is written and the archive's copy taken here
        state.PauseTiming();
        StorageRegistry::sharedRegistry().flush(); // the write ends before the next key, as when typing
        state.ResumeTiming();
    }
    StorageRegistry::resetForTesting();
}

} // namespace

BENCHMARK(clipCountKeystroke)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    FakeHotKeyCenter::install();
    FakeAlerts::install();
    FakeClock::install();
    FakeWorkspace::install();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
