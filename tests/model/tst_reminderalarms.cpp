/*
 * Runs the reminder alarms against a fake clock, notices, position source and store, with every
 * test reminder added to one list. A test fills the store, then calls startProgram, which rebuilds
 * the store holder and the alarms and waits for the first fetch. passSeconds then moves the clock
 * and runs the check by hand, so firing depends only on the fake clock, not on a real timer.
 * Results are read from the shown notices and from the acknowledged stamps written back into the
 * stored alarms.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "foundation/AppFolders.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"
#include "model/EKReminderStoreHolder.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/ReminderAlarms.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeDesktopNotifications.h"
#include "platform/fake/FakePositionSource.h"
#include "platform/fake/FakeReminderStore.h"

#include <QDir>
#include <QSignalSpy>

namespace {

// Fixed start of the fake clock; every alarm time below is an offset from it.
const QDateTime Start(QDate(2026, 3, 14), QTime(9, 0));
const GeoPoint Station { 47.3779, 8.5403 };
// About 111 metres north of the station per 0.001 degrees.
GeoPoint north(double thousandths)
{
    // Only latitude changes, so the distance from Station grows in a straight line: north(1.4) is
    // about 155 m and north(3) about 333 m.
    return { Station.latitude + thousandths / 1000, Station.longitude };
}

} // namespace

// The alarms of the open reminders, under a clock the test sets: each fires
// at its time and once, also across a restart, missed ones at the first look,
// repeating ones at every time of their rule; place alarms when a position
// crosses their radius.
class ReminderAlarmsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Set in init from the install calls and not deleted here.
    FakeClock *m_clock = nullptr;
    FakeDesktopNotifications *m_notices = nullptr;
    FakePositionSource *m_position = nullptr;
    // Identifier returned by addList in init, used for every reminder a test adds.
    QString m_list;
    std::unique_ptr<EKReminderStoreHolder> m_holder;
    std::unique_ptr<ReminderAlarms> m_alarms;

    FakeReminderStore &store() const { return *m_fakes->reminders; }

    // Returns a reference into the fake store so the test can set notes, dates or flags
    // afterwards; such edits are seen only at the next fetch.
    Reminder &reminder(const QString &title, const QList<ReminderAlarm> &alarms)
    {
        Reminder &added = store().addReminder(m_list, title);
        added.alarms = alarms;
        return added;
    }

    // The program starts: its alarms look at what the store holds.
    void startProgram()
    {
        // The alarms are dropped before the holder is replaced because they are built on a
        // reference to it.
        m_alarms.reset();
        m_holder = std::make_unique<EKReminderStoreHolder>();
        m_alarms = std::make_unique<ReminderAlarms>(*m_holder);
        // The spy is attached before fetchReminders so a signal sent during that call is not
        // missed; wait fails the test if no fetch completes.
        QSignalSpy fetched(m_holder.get(), &EKReminderStoreHolder::remindersFetched);
        m_holder->fetchReminders();
        QVERIFY(fetched.wait());
    }

    // The clock moves on and the timer fires, then the store's change (an acknowledgement) is read.
    void passSeconds(qint64 seconds)
    {
        m_clock->advance(seconds);
        m_alarms->checkAlarms();
        // Two passes let queued work from the check, and the store change it causes, both run
        // before the test looks.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QStringList shownTitles() const
    {
        QStringList titles;
        for (const DesktopNotifications::Notice &notice : m_notices->shown())
            titles << notice.summary;
        return titles;
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_clock = FakeClock::install(Start);
        m_notices = FakeDesktopNotifications::install();
        m_position = FakePositionSource::install();
        // With this setting off, alarms fire; completedAndSwitchedOffRemindersNeverFire turns it
        // on to hold them back.
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false);
        m_list = store().addList("Errands");
    }

    // Torn down in reverse order of dependency: alarms, then holder, then fakes.
    void cleanup()
    {
        m_alarms.reset();
        m_holder.reset();
        m_fakes.reset();
    }

    void aDateAlarmFiresOnTimeAndOnce()
    {
        Reminder &buy = reminder("Buy milk", { ReminderAlarm::atDate(Start.addSecs(60)) });
        buy.notes = "Two litres";
        startProgram();
        QCOMPARE(m_alarms->nextAlarm(), Start.addSecs(60));
        // At 59 s the alarm is one second early and must stay silent.
        passSeconds(59);
        QVERIFY(m_notices->shown().isEmpty());
        passSeconds(1);
        QCOMPARE(m_notices->shown(), QList<DesktopNotifications::Notice>({ { "Buy milk", "Two litres" } }));
        passSeconds(600);
        QCOMPARE(m_notices->shown().size(), 1);
        QVERIFY(!m_alarms->nextAlarm().isValid());
        // The acknowledgement stored with the alarm is what lets the restart below skip it.
        QCOMPARE(store().reminders().first().alarms.first().acknowledged, Start.addSecs(60));
        // A restart finds it acknowledged.
        startProgram();
        QCOMPARE(m_notices->shown().size(), 1);
    }

    void durationAlarmsCountFromTheStartOrTheDueDate_data()
    {
        QTest::addColumn<bool>("hasStart");
        QTest::addColumn<ReminderAlarm>("alarm");
        QTest::addColumn<qint64>("firesAfter");
        // With the start at +3600 s and the due date at +7200 s: -600 from the start gives 3000 s;
        // with no start the same offset counts from the due date, giving 6600 s; +300 after the
        // due date gives 7500 s.
        QTest::newRow("before the start") << true << ReminderAlarm::fromStart(-600) << qint64(3000);
        QTest::newRow("no start: from the due date")
            << false << ReminderAlarm::fromStart(-600) << qint64(6600);
        QTest::newRow("after the due date") << true << ReminderAlarm::fromDue(300) << qint64(7500);
    }

    void durationAlarmsCountFromTheStartOrTheDueDate()
    {
        QFETCH(bool, hasStart);
        QFETCH(ReminderAlarm, alarm);
        QFETCH(qint64, firesAfter);
        Reminder &timed = reminder("Timed", { alarm });
        if (hasStart)
            timed.start = Start.addSecs(3600);
        timed.due = Start.addSecs(7200);
        startProgram();
        QCOMPARE(m_alarms->nextAlarm(), Start.addSecs(firesAfter));
    }

    void missedAlarmsFireAtStartAndManyMakeOneNotice_data()
    {
        QTest::addColumn<int>("missed");
        QTest::addColumn<QStringList>("notices");
        // Up to five missed alarms each get their own notice; from six on, a single notice gives
        // the count.
        QTest::newRow("five, each its own") << 5 << QStringList({ "R0", "R1", "R2", "R3", "R4" });
        QTest::newRow("six, counted") << 6 << QStringList({ "6 reminders are due" });
    }

    void missedAlarmsFireAtStartAndManyMakeOneNotice()
    {
        QFETCH(int, missed);
        QFETCH(QStringList, notices);
        for (int i = 0; i < missed; ++i)
            reminder(QString("R%1").arg(i), { ReminderAlarm::atDate(Start.addDays(-1 - i)) });
        startProgram();
        QCOMPARE(shownTitles(), notices);
        // Every missed alarm is acknowledged, including those only counted in the single notice.
        for (const Reminder &stored : store().reminders())
            QVERIFY(stored.alarms.first().acknowledged.has_value());
    }

    void aWeeklyAlarmFiresEveryWeek()
    {
        Reminder &weekly = reminder("Bins", { ReminderAlarm::atDate(Start.addSecs(3600)) });
        weekly.recurrenceRules = { "FREQ=WEEKLY" };
        startProgram();
        passSeconds(3600);
        // After firing at +1 h, the weekly rule moves the same alarm one week on instead of
        // dropping it.
        QCOMPARE(m_alarms->nextAlarm(), Start.addDays(7).addSecs(3600));
        passSeconds(7 * 86400);
        passSeconds(7 * 86400);
        QCOMPARE(shownTitles(), QStringList({ "Bins", "Bins", "Bins" }));
        // Three weeks missed while the program was not running fire once.
        m_clock->advance(21 * 86400);
        startProgram();
        // Three weekly firings plus one for all the missed weeks gives four.
        QCOMPARE(shownTitles().size(), 4);
    }

    void completedAndSwitchedOffRemindersNeverFire()
    {
        reminder("Done", { ReminderAlarm::atDate(Start.addSecs(60)) }).completed = true;
        reminder("Open", { ReminderAlarm::atDate(Start.addSecs(60)) });
        // With the setting on, even an overdue open reminder shows nothing.
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(true);
        startProgram();
        passSeconds(120);
        QVERIFY(m_notices->shown().isEmpty());
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false);
        // Switching the setting off shows the open reminder at once, without another passSeconds;
        // the completed one never shows.
        QCOMPARE(shownTitles(), QStringList({ "Open" }));
    }

    void openingANoticeAsksForItsReminder()
    {
        const QString uid = reminder("Call", { ReminderAlarm::atDate(Start) }).uid;
        startProgram();
        QSignalSpy open(m_alarms.get(), &ReminderAlarms::reminderOpenRequested);
        // The alarm at Start is already due at startup, so a notice exists; opening it must emit
        // the uid of the reminder behind it.
        m_notices->open(1);
        QCOMPARE(open.count(), 1);
        QCOMPARE(open.first().first().toString(), uid);
    }

    void anItemThatCannotBeRewrittenStillAlertsOnce()
    {
        Reminder &foreign = reminder("Foreign", { ReminderAlarm::atDate(Start.addSecs(10)) });
        foreign.writable = false;
        // A reminder that cannot be written cannot take an acknowledged stamp, so the second
        // passSeconds must not show it again.
        startProgram();
        passSeconds(10);
        passSeconds(10);
        QCOMPARE(shownTitles(), QStringList({ "Foreign" }));
        QVERIFY(!store().reminders().first().alarms.first().acknowledged);
        // The program's own record keeps it shown across a restart, until the item is gone.
        startProgram();
        passSeconds(10);
        QCOMPARE(shownTitles(), QStringList({ "Foreign" }));
        // The record in the application support folder has one entry per shown reminder that could
        // not be stamped, and it empties once a fetch no longer finds that reminder.
        const QString record = QDir(AppFolders::applicationSupport()).filePath(ShownAlarmRecord::FileName);
        QVERIFY(PropertyList::readFile(record).value.value<OrderedDict>().size() == 1);
        QVERIFY(store().removeReminder(store().reminders().first()).ok());
        m_holder->fetchReminders();
        // QTRY_VERIFY polls because the refetch completes asynchronously.
        QTRY_VERIFY(PropertyList::readFile(record).value.value<OrderedDict>().isEmpty());
    }

    void aTrackCrossingTheRadiusFiresArrivingAndLeaving()
    {
        Reminder &arrive
            = reminder("Arrive", { ReminderAlarm::atPlace(ReminderAlarm::Proximity::Arrive, 200) });
        arrive.geo = Station;
        Reminder &leave = reminder("Leave", { ReminderAlarm::atPlace(ReminderAlarm::Proximity::Depart, 0) });
        leave.geo = Station;
        startProgram();
        QVERIFY(m_position->isRunning());
        // The first position only tells the side: inside both, nothing fires.
        m_position->moveTo(north(0.5));
        QVERIFY(m_notices->shown().isEmpty());
        // 155 m out: outside the default 100 m of "Leave", still inside the 200 m of "Arrive".
        m_position->moveTo(north(1.4));
        QCOMPARE(shownTitles(), QStringList({ "Leave" }));
        m_position->moveTo(north(3));
        m_position->moveTo(north(1));
        QCOMPARE(shownTitles(), QStringList({ "Leave", "Arrive" }));
        // Both fired: nothing waits for a place any more.
        QCoreApplication::processEvents();
        QVERIFY(!m_position->isRunning());
    }

    // Date alarms alone leave the position source off. A place alarm added and refetched turns it
    // on, and switching the reminder-active setting on stops it at once.
    void thePositionIsAskedForOnlyWhileAPlaceAlarmWaits()
    {
        reminder("Dated", { ReminderAlarm::atDate(Start.addDays(1)) });
        startProgram();
        QVERIFY(!m_position->isRunning());
        Reminder &place = reminder("Place", { ReminderAlarm::atPlace(ReminderAlarm::Proximity::Arrive, 50) });
        place.geo = Station;
        m_holder->fetchReminders();
        QTRY_VERIFY(m_position->isRunning());
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(true);
        QVERIFY(!m_position->isRunning());
    }
};

TALLOWFEN_TEST_MAIN(ReminderAlarmsTest)
#include "tst_reminderalarms.moc"
