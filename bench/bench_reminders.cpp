// The fetch of 1,000 reminders in 20 lists, as the Reminders tab takes it:
// - fetch: from asking the store to the tab's lists rebuilt, reading and
//   parsing every file away from the main thread (goal: 200 ms);
// - mainThread: the part of it on the main thread, from the answer's arrival
//   to the lists rebuilt (goal: 30 ms).
#include "model/EKReminderStoreHolder.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/RDict.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/linux/IcalReminderStore.h"
#include "ui/storagetabs/RemindersTabPage.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int Lists = 20;
constexpr int RemindersPerList = 50;

void fillStore(IcalReminderStore &store)
{
    for (int l = 0; l < Lists; ++l) {
        // Each list goes into the store's first source; if creating a list fails, the loop below
        // adds no reminders to it, and the result of each save is ignored.
        const Result<ReminderList> list
            = store.createList(QStringLiteral("List %1").arg(l), store.sources().value(0));
        for (int r = 0; list.ok() && r < RemindersPerList; ++r) {
            Reminder reminder;
            reminder.listId = list.value().id;
            reminder.title = QStringLiteral("Reminder %1 of list %2").arg(r).arg(l);
            reminder.notes = QStringLiteral("A line of notes, as long as most are.");
            // Priorities cycle through 0 to 9.
            reminder.priority = r % 10;
            reminder.due = QDateTime::currentDateTime().addDays(r);
            // The alarm falls 600 s, ten minutes, before the reminder's due time.
            reminder.alarms
                = { ReminderAlarm::atDate(QDateTime::currentDateTime().addDays(r).addSecs(-600)) };
            // r = 0, 5, …, 45 gives 10 recurring reminders per list, 200 in all.
            if (r % 5 == 0)
                reminder.recurrenceRules = { QStringLiteral("FREQ=WEEKLY;BYDAY=MO") };
            (void)store.saveReminder(reminder);
        }
    }
}

void fetch(benchmark::State &state)
{
    QTemporaryDir folder;
    // The store works on a temporary folder; it is uninstalled at the end, before the folder that
    // is declared first is deleted.
    Platform::install<ReminderStore>(std::make_unique<IcalReminderStore>(folder.path()));
    fillStore(static_cast<IcalReminderStore &>(Platform::get<ReminderStore>()));
    RDict tree;
    EKReminderStoreHolder holder;
    QElapsedTimer mainThread;
    double mainThreadMs = 0;
    // Qt calls slots in the order they were connected, so this one starts the clock before
    // anything the page connects while it is built, and the slot connected after the page stops
    // it.
    QObject::connect(
        &holder, &EKReminderStoreHolder::remindersFetched, [&mainThread] { mainThread.start(); });
    RemindersTabPage page(tree, holder);
    bool built = false;
    QObject::connect(&holder, &EKReminderStoreHolder::remindersFetched, [&] {
        mainThreadMs += double(mainThread.nsecsElapsed()) / 1e6;
        built = true;
    });
    // Each iteration blocks in the event loop until the answer has arrived and the lists are
    // rebuilt, so the real time covers the whole fetch.
    for (auto _ : state) {
        built = false;
        holder.fetchReminders();
        while (!built)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    // The last snapshot should hold 1,000 reminders.
    state.counters["reminders"] = double(holder.snapshot().reminders.size());
    // Summed over all iterations and divided by their count, this gives the average milliseconds
    // on the main thread per fetch.
    state.counters["mainThreadMs"] = mainThreadMs / double(state.iterations());
    Platform::install<ReminderStore>(nullptr);
}

} // namespace

BENCHMARK(fetch)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The offscreen platform lets the tab's widgets be built without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLoggingCategory::setFilterRules("tallowfen.*.debug=false");
    QTemporaryDir config;
    // Settings are written under a temporary folder, not the user's.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    FakeKeyValueStore::install();
    IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
