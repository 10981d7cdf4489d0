/*
 * Tests BackupSchedule's date arithmetic and BackupScheduler's tick logic against a fake clock set
 * in Berlin time. nextDate and dateAfterRun are checked as pure functions on UTC and Berlin dates,
 * including a month that runs over into the next, leap years and the summer-time change. The
 * scheduler tests call scheduler() by hand, one call per tick. The helper scheduler() collects
 * each run's report callback in m_runs instead of backing up, so each test decides when a run ends
 * and whether it succeeded.
 */
#include "AppFakes.h"
#include "BackupChoices.h"
#include "TestMain.h"
#include "backup/BackupSchedule.h"
#include "backup/BackupScheduler.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeUserDefaults.h"

#include <QDialog>
#include <QTimeZone>

Q_DECLARE_METATYPE(BackupSchedule::Kind)

namespace {

const QTimeZone Utc = QTimeZone::utc();
// Summer time starts on March 29, 2026 and ends on October 25, 2026.
const QTimeZone Berlin("Europe/Berlin");

// Builds a wall-clock time in the given zone, so Berlin values keep their local hour across the
// summer-time change.
QDateTime at(const QTimeZone &zone, int year, int month, int day, int hour, int minute)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute), zone);
}

} // namespace

class BackupScheduleTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    FakeClock *m_clock = nullptr;
    FakeUserDefaults *m_defaults = nullptr;
    BackupCoordinator m_coordinator;
    // Each pending run's report; calling one with true or false finishes that run.
    QList<BackupScheduler::Report> m_runs;

    QDateTime stored(const QString &key) const { return m_defaults->value(key).toDateTime(); }

    // A scheduler whose runs wait until the test reports them.
    std::unique_ptr<BackupScheduler> scheduler()
    {
        return std::make_unique<BackupScheduler>(
            m_coordinator, [this](const BackupScheduler::Report &report) { m_runs.append(report); });
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_defaults = m_fakes->defaults;
        // The clock starts at 10:00 Berlin time, two days before summer time begins.
        m_clock = FakeClock::install(at(Berlin, 2026, 3, 27, 10, 0));
        m_runs.clear();
    }
    void cleanup() { m_fakes.reset(); }

    void nextDate_data()
    {
        QTest::addColumn<BackupSchedule::Kind>("kind");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QTime>("timeOfDay");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("daily, later today") << BackupSchedule::Daily << at(Utc, 2026, 5, 4, 10, 0)
                                            << QTime(10, 30) << at(Utc, 2026, 5, 4, 10, 30);
        // A time of day already past still gives today's date, not tomorrow's: now 10:00 with 9:15
        // expects 9:15 on the same day.
        QTest::newRow("daily, already past") << BackupSchedule::Daily << at(Utc, 2026, 5, 4, 10, 0)
                                             << QTime(9, 15) << at(Utc, 2026, 5, 4, 9, 15);
        QTest::newRow("weekly") << BackupSchedule::Weekly << at(Utc, 2026, 1, 28, 9, 0) << QTime(9, 0)
                                << at(Utc, 2026, 2, 4, 9, 0);
        // The monthly rows all match a step of 31 days. From the 31st, a 28-day February lands on
        // the 3rd of March, a 29-day one on the 2nd, and December reaches the 31st of January.
        QTest::newRow("monthly carries over") << BackupSchedule::Monthly << at(Utc, 2026, 1, 31, 9, 0)
                                              << QTime(9, 0) << at(Utc, 2026, 3, 3, 9, 0);
        QTest::newRow("monthly in a leap year") << BackupSchedule::Monthly << at(Utc, 2028, 1, 31, 9, 0)
                                                << QTime(9, 0) << at(Utc, 2028, 3, 2, 9, 0);
        QTest::newRow("monthly over the year's end") << BackupSchedule::Monthly << at(Utc, 2026, 12, 31, 9, 0)
                                                     << QTime(9, 0) << at(Utc, 2027, 1, 31, 9, 0);
        // Counted in Berlin wall-clock time, so the run stays at 21:30 although the offset moves
        // from +1 to +2 in between.
        QTest::newRow("weekly into summer time") << BackupSchedule::Weekly << at(Berlin, 2026, 3, 25, 8, 0)
                                                 << QTime(21, 30) << at(Berlin, 2026, 4, 1, 21, 30);
        // Manual and Off give an invalid date, meaning nothing is scheduled.
        QTest::newRow("manual") << BackupSchedule::Manual << at(Utc, 2026, 5, 4, 10, 0) << QTime(10, 30)
                                << QDateTime();
        QTest::newRow("off") << BackupSchedule::Off << at(Utc, 2026, 5, 4, 10, 0) << QTime(10, 30)
                             << QDateTime();
    }

    void nextDate()
    {
        QFETCH(BackupSchedule::Kind, kind);
        QFETCH(QDateTime, now);
        QFETCH(QTime, timeOfDay);
        QFETCH(QDateTime, expected);
        const QDateTime next = BackupSchedule::nextDate(kind, timeOfDay, now);
        QCOMPARE(next, expected);
        // Checking the time in the input's zone proves the result keeps its local hour there, not
        // merely some instant.
        if (expected.isValid())
            QCOMPARE(next.toTimeZone(now.timeZone()).time(), timeOfDay);
    }

    void dateAfterRun_data()
    {
        QTest::addColumn<BackupSchedule::Kind>("kind");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("daily") << BackupSchedule::Daily << true << at(Utc, 2026, 5, 4, 10, 30)
                               << at(Utc, 2026, 5, 5, 10, 30);
        QTest::newRow("weekly") << BackupSchedule::Weekly << true << at(Utc, 2026, 1, 28, 9, 0)
                                << at(Utc, 2026, 2, 4, 9, 0);
        QTest::newRow("monthly") << BackupSchedule::Monthly << true << at(Utc, 2026, 1, 31, 9, 0)
                                 << at(Utc, 2026, 3, 3, 9, 0);
        // A failed run is tried again one day later, even on a monthly schedule.
        QTest::newRow("monthly failure: one day")
            << BackupSchedule::Monthly << false << at(Utc, 2026, 5, 1, 8, 0) << at(Utc, 2026, 5, 2, 8, 0);
        QTest::newRow("daily over the summer time change")
            << BackupSchedule::Daily << true << at(Berlin, 2026, 3, 28, 21, 30)
            << at(Berlin, 2026, 3, 29, 21, 30);
        // The input arrives as UTC but is counted in Berlin. Across the end of summer time the run
        // stays at 9:00 local, while its UTC hour moves from 7:00 to 8:00.
        QTest::newRow("stored in UTC, counted in Berlin")
            << BackupSchedule::Weekly << true << at(Berlin, 2026, 10, 22, 9, 0).toUTC()
            << at(Berlin, 2026, 10, 29, 9, 0);
    }

    void dateAfterRun()
    {
        QFETCH(BackupSchedule::Kind, kind);
        QFETCH(bool, success);
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, expected);
        // Taken from the expected value, because dateAfterRun needs a zone to count in.
        const QTimeZone zone = expected.timeZone();
        const QDateTime after = BackupSchedule::dateAfterRun(kind, date, success, zone);
        QCOMPARE(after, expected);
        QCOMPARE(after.toTimeZone(zone).time(), expected.time());
    }

    void runsOnlyWhenDue()
    {
        BackupChoices::chooseSchedule(BackupSchedule::Daily);
        // The due date equals now, which is not yet due.
        m_defaults->setValue(BackupSchedule::BackupDateKey, m_clock->now());
        auto ticking = scheduler();
        ticking->scheduler();
        QVERIFY(m_runs.isEmpty()); // not strictly earlier than now

        // Once the clock moves forward, the due date lies in the past and the next tick starts a
        // run.
        m_clock->advance(1);
        ticking->scheduler();
        QCOMPARE(m_runs.size(), 1);
    }

    void reportMovesTheDates_data()
    {
        QTest::addColumn<bool>("success");
        QTest::addColumn<QDateTime>("previous");
        QTest::addColumn<QDateTime>("next");
        // On success the due date becomes the previous date and the next date moves a month on. On
        // failure no previous date is stored and the next date moves one day.
        const QDateTime due = at(Berlin, 2026, 3, 1, 9, 30);
        QTest::newRow("success: a month on from the due date")
            << true << due << at(Berlin, 2026, 4, 1, 9, 30);
        QTest::newRow("failure: one day on") << false << QDateTime() << at(Berlin, 2026, 3, 2, 9, 30);
    }

    void reportMovesTheDates()
    {
        QFETCH(bool, success);
        QFETCH(QDateTime, previous);
        QFETCH(QDateTime, next);
        BackupChoices::chooseSchedule(BackupSchedule::Monthly);
        m_defaults->setValue(BackupSchedule::BackupDateKey, at(Berlin, 2026, 3, 1, 9, 30));
        auto ticking = scheduler();
        QSignalSpy changed(ticking.get(), &BackupScheduler::datesChanged);
        ticking->scheduler();
        QCOMPARE(m_runs.size(), 1);
        // The report ends the run: the dates move, datesChanged fires once and the coordinator is
        // free again.
        m_runs.takeFirst()(success);
        QCOMPARE(stored(BackupSchedule::PreviousBackupDateKey), previous);
        QCOMPARE(stored(BackupSchedule::BackupDateKey), next);
        QCOMPARE(changed.size(), 1);
        QVERIFY(!m_coordinator.isBusy());
    }

    void missedDaysRunOncePerTick()
    {
        BackupChoices::chooseSchedule(BackupSchedule::Daily);
        // Due three days and a minute short of now. Each successful run moves the date by one day,
        // so three runs catch up and the date ends one minute past now; ticks four and five find
        // nothing due.
        m_defaults->setValue(BackupSchedule::BackupDateKey, m_clock->now().addDays(-3).addSecs(60));
        auto ticking = scheduler();
        int runs = 0;
        for (int tick = 0; tick < 5; ++tick) {
            ticking->scheduler();
            if (!m_runs.isEmpty()) {
                ++runs;
                m_runs.takeFirst()(true);
            }
        }
        QCOMPARE(runs, 3);
        QCOMPARE(stored(BackupSchedule::BackupDateKey), m_clock->now().addSecs(60));
    }

    void nothingStartsWhileBusyOrADialogIsOpen()
    {
        BackupChoices::chooseSchedule(BackupSchedule::Weekly);
        m_defaults->setValue(BackupSchedule::BackupDateKey, m_clock->now().addDays(-1));
        auto ticking = scheduler();
        {
            // Holding the coordinator's turn means another run is in progress; the turn is
            // released at the end of the block.
            auto otherRun = m_coordinator.tryBegin();
            ticking->scheduler();
            QVERIFY(m_runs.isEmpty());
        }
        {
            // An open modal dialog also holds a tick back.
            QDialog alert;
            alert.setModal(true);
            alert.show();
            QVERIFY(QTest::qWaitForWindowExposed(&alert));
            ticking->scheduler();
            QVERIFY(m_runs.isEmpty());
        }
        // With both gone, the overdue weekly backup starts.
        ticking->scheduler();
        QCOMPARE(m_runs.size(), 1);
        ticking->scheduler(); // the first run has not reported yet
        QCOMPARE(m_runs.size(), 1);
    }

    void manualAndOffScheduleNothing()
    {
        m_defaults->setValue(BackupSchedule::BackupDateKey, m_clock->now().addDays(-1));
        auto ticking = scheduler();
        // Neither kind runs, even with a date a day overdue.
        for (auto kind : { BackupSchedule::Manual, BackupSchedule::Off }) {
            BackupChoices::chooseSchedule(kind);
            ticking->scheduler();
        }
        QVERIFY(m_runs.isEmpty());
    }

    void timerFiresAtOnce()
    {
        BackupChoices::chooseSchedule(BackupSchedule::Daily);
        m_defaults->setValue(BackupSchedule::BackupDateKey, m_clock->now().addSecs(-60));
        auto ticking = scheduler();
        // start() checks at once, without waiting for the first timer interval.
        ticking->start();
        QCOMPARE(m_runs.size(), 1);
    }
};

TALLOWFEN_TEST_MAIN(BackupScheduleTest)
#include "tst_backupschedule.moc"
