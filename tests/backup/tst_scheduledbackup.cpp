#include "AppFakes.h"
#include "BackupChoices.h"
#include "CloudFixture.h"
#include "FakeBackupTarget.h"
#include "StandInDrive.h"
#include "TestMain.h"
#include "backup/BackupRunner.h"
#include "backup/BackupScheduler.h"
#include "backup/BackupService.h"
#include "backup/BackupTargetTexts.h"
#include "backup/GoogleAuthorizer.h"
#include "model/MSettings.h"
#include "platform/UserDefaults.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWorkspace.h"

Q_DECLARE_METATYPE(BackupTarget::Kind)
Q_DECLARE_METATYPE(BackupTarget::Readiness)
Q_DECLARE_METATYPE(BackupSchedule::Kind)

namespace {

using Items = QList<BackupItem::Kind>;
using namespace BackupChoices;

// The three item kinds in the order the runs carry them, chosen by default in init.
const Items All { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages };

UserDefaults &defaults()
{
    // The UserDefaults installed through Platform, where the schedule's dates are read and
    // written.
    return Platform::get<UserDefaults>();
}

} // namespace

// The backups the scheduler starts: which target's chain runs, what the user
// sees, and what is reported to the scheduler, and when.
class ScheduledBackupTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Set by init through FakeClock::install; tests place schedule dates relative to its now().
    FakeClock *m_clock = nullptr;
    FakeBackupSheet m_sheet;
    // The only target any run uses; the runner's factory hands out its address.
    FakeBackupTarget m_target;
    // Shared by the runner and any scheduler a test builds; a ticket from tryBegin held elsewhere
    // makes it busy.
    BackupCoordinator m_coordinator;
    std::unique_ptr<BackupRunner> m_runner;

    QStringList alertTexts() const { return m_fakes->alerts->titlesAndTexts(); }

    void dismissAlerts()
    {
        // answer(0) picks the first button, and the loop repeats until answer returns false, so an
        // alert raised while another is answered is dismissed too.
        while (m_fakes->alerts->answer(0)) { }
    }

private slots:
    void init()
    {
        // Fresh fakes per test, so alerts and stored defaults do not carry over between tests.
        m_fakes = std::make_unique<AppFakes>();
        m_clock = FakeClock::install(QDateTime(QDate(2026, 3, 14), QTime(9, 26)));
        m_sheet.events.clear();
        // Resetting the target clears readiness, failures, carried items and counters left by the
        // previous test.
        m_target = FakeBackupTarget();
        // The factory writes the requested kind into the target so the fake can act as that kind.
        m_runner = std::make_unique<BackupRunner>(m_coordinator, m_sheet, [this](BackupTarget::Kind kind) {
            m_target.targetKind = kind;
            return &m_target;
        });
        // Every test starts from a daily schedule with all items chosen and changes these as it
        // needs.
        chooseSchedule(BackupSchedule::Daily);
        chooseItems(All);
    }
    void cleanup()
    {
        // The runner is destroyed before the fakes, the reverse of the order init creates them in.
        m_runner.reset();
        m_fakes.reset();
    }

    void runs_data()
    {
        QTest::addColumn<BackupTarget::Kind>("target");
        QTest::addColumn<Items>("items");
        QTest::addColumn<BackupTarget::Readiness>("readiness");
        QTest::addColumn<QString>("prepareError");
        // failing holds a BackupItem::Kind as int so that -1 can stand for no failing item.
        QTest::addColumn<int>("failing"); // an item, or -1
        QTest::addColumn<Items>("carried");
        QTest::addColumn<bool>("sheet");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<bool>("success");
        const auto ready = BackupTarget::Readiness::Ready;
        const auto unavailable = BackupTarget::Readiness::Unavailable;
        // With no item chosen the run stops with an error alert and the sheet is never shown.
        QTest::newRow("nothing chosen")
            << BackupTarget::GoogleDrive << Items() << ready << QString() << -1 << Items() << false
            << QStringList("Error: No backup option is selected") << false;
        QTest::newRow("Drive, everything")
            << BackupTarget::GoogleDrive << All << ready << QString() << -1 << All << true
            << QStringList(": Finished backup to Google Drive") << true;
        QTest::newRow("Drive signed out: no sheet")
            << BackupTarget::GoogleDrive << All << unavailable << QString() << -1 << Items() << false
            << QStringList("Backup Failed: Please login to Google Drive for backing up to Google Drive")
            << false;
        // The target fails on Shortcuts, so General and Shortcuts are carried and Storages is not;
        // the alert shows the failure text with its % and %1 unchanged.
        QTest::newRow("Drive upload fails with a %")
            << BackupTarget::GoogleDrive << All << ready << QString() << int(BackupItem::Shortcuts)
            << Items { BackupItem::General, BackupItem::Shortcuts } << true
            << QStringList("Error: quota 100% used %1") << false;
        // A Dropbox run of shortcuts alone ends without any alert, yet the report still comes with
        // success.
        QTest::newRow("Dropbox, shortcuts only: no closing alert")
            << BackupTarget::Dropbox << Items { BackupItem::Shortcuts } << ready << QString() << -1
            << Items { BackupItem::Shortcuts } << true << QStringList() << true;
        QTest::newRow("Dropbox, everything")
            << BackupTarget::Dropbox << All << ready << QString() << -1 << All << true
            << QStringList(": Finished backup to dropbox") << true;
        // The target is ready but prepare fails, so the sheet is shown and closed again before the
        // error alert.
        QTest::newRow("Dropbox not linked: the sheet closes again")
            << BackupTarget::Dropbox << All << ready << "please login to dropbox for backing up to dropbox"
            << -1 << Items() << true
            << QStringList("Error: please login to dropbox for backing up to dropbox") << false;
        // The iCloud kind never carries General, so a run of General alone carries nothing and
        // still succeeds without an alert.
        QTest::newRow("iCloud sends all but the general item")
            << BackupTarget::ICloud << All << ready << QString() << -1
            << Items { BackupItem::Shortcuts, BackupItem::Storages } << true
            << QStringList(": Finished backup to iCloud") << true;
        QTest::newRow("iCloud, general only: nothing to send, no alert")
            << BackupTarget::ICloud << Items { BackupItem::General } << ready << QString() << -1 << Items()
            << true << QStringList() << true;
        QTest::newRow("iCloud unavailable: no sheet")
            << BackupTarget::ICloud << All << unavailable << QString() << -1 << Items() << false
            << QStringList("Backup Failed:  iCloud Drive option not enabled. Please enable to backup data to "
                           "iCloud")
            << false;
    }

    void runs()
    {
        QFETCH(BackupTarget::Kind, target);
        QFETCH(Items, items);
        QFETCH(BackupTarget::Readiness, readiness);
        QFETCH(QString, prepareError);
        QFETCH(int, failing);
        QFETCH(Items, carried);
        QFETCH(bool, sheet);
        QFETCH(QStringList, alerts);
        QFETCH(bool, success);
        chooseTarget(target);
        chooseItems(items);
        m_target.readiness = readiness;
        m_target.prepareError = prepareError;
        if (failing >= 0) {
            m_target.failing = BackupItem::Kind(failing);
            m_target.failure = "quota 100% used %1";
        }
        QList<bool> reports;
        // Every report is recorded, so both how many there are and their values can be checked.
        m_runner->takeBackUp([&reports](bool succeeded) { reports << succeeded; });
        QCOMPARE(m_target.carried, carried);
        QCOMPARE(alertTexts(), alerts);
        const QString title = BackupTargetTexts::of(target).sheetTitle;
        // A shown sheet leaves exactly two events: show with the target's sheet title, then close.
        QCOMPARE(m_sheet.events, sheet ? QStringList({ "show " + title, "close" }) : QStringList());
        // The report follows the dismissal of the alert, and comes once.
        QCOMPARE(reports.isEmpty(), !alerts.isEmpty());
        dismissAlerts();
        QCOMPARE(reports, QList<bool>({ success }));
        // The scheduler stores the dates of its runs; the run itself does not.
        QVERIFY(!defaults().contains(BackupSchedule::PreviousBackupDateKey));
    }

    void aLocalFolderTargetRunsNothing()
    {
        // A local folder target is not even asked whether it is ready, and the run ends with no
        // sheet, alert or report.
        chooseTarget(BackupTarget::LocalFolder);
        bool reported = false;
        m_runner->takeBackUp([&reported](bool) { reported = true; });
        QCOMPARE(m_target.readyQuestions, 0);
        QVERIFY(m_sheet.events.isEmpty());
        QVERIFY(m_fakes->alerts->shown().isEmpty());
        QVERIFY(!reported);
    }

    void theNextDateMovesOnlyAfterTheAlertIsDismissed()
    {
        chooseTarget(BackupTarget::GoogleDrive);
        // The date is a minute past, so starting the scheduler runs the backup at once, before
        // start returns.
        const QDateTime due = m_clock->now().addSecs(-60);
        defaults().setValue(BackupSchedule::BackupDateKey, due);
        // The scheduler's report is passed to the runner, which calls it when the run ends.
        BackupScheduler scheduler(
            m_coordinator, [this](const BackupScheduler::Report &report) { m_runner->takeBackUp(report); });
        scheduler.start();
        QCOMPARE(alertTexts(), QStringList(": Finished backup to Google Drive"));
        // While the closing alert is open the date is unchanged, the coordinator is held and no
        // timer is set.
        QCOMPARE(defaults().value(BackupSchedule::BackupDateKey).toDateTime(), due);
        QVERIFY(m_coordinator.isBusy());
        QCOMPARE(scheduler.nextLookInMilliseconds(), -1); // the run's end sets the timer
        dismissAlerts();
        // After dismissal the daily schedule moves the date one day from the old due date, not
        // from now, and keeps the old date as the previous one; the next date being a day off, the
        // next look waits the longest allowed time.
        QCOMPARE(defaults().value(BackupSchedule::BackupDateKey).toDateTime(), due.addDays(1));
        QCOMPARE(defaults().value(BackupSchedule::PreviousBackupDateKey).toDateTime(), due);
        QVERIFY(!m_coordinator.isBusy());
        QCOMPARE(m_target.carried, All);
        QCOMPARE(scheduler.nextLookInMilliseconds(), BackupScheduler::LongestWaitMilliseconds);
    }

    // Nothing wakes the program between looks: the one timer waits for the date (at most ten minutes),
    // or 30 seconds while a due run cannot start.
    void theTimerWaitsForTheNextLook_data()
    {
        QTest::addColumn<BackupSchedule::Kind>("schedule");
        QTest::addColumn<qint64>("dueInSeconds");
        QTest::addColumn<bool>("busy");
        QTest::addColumn<int>("wait");
        // 300 seconds are 300000 ms; the expected wait is one millisecond more, so the look falls
        // just after the due date.
        QTest::newRow("due in five minutes") << BackupSchedule::Daily << qint64(300) << false << 300'001;
        QTest::newRow("due in a week: a look every ten minutes")
            << BackupSchedule::Weekly << qint64(7 * 86400) << false
            << BackupScheduler::LongestWaitMilliseconds;
        // With the schedule off no timer runs, even though a date is stored.
        QTest::newRow("no periodic schedule: no timer") << BackupSchedule::Off << qint64(300) << false << -1;
        // The test takes the coordinator with tryBegin first, so the due run cannot start and the
        // scheduler waits the retry time.
        QTest::newRow("due while another run holds the coordinator")
            << BackupSchedule::Daily << qint64(-60) << true << BackupScheduler::RetryMilliseconds;
        // The run at start moves the date a single day, from three days past to two days past; it
        // is still due, and the expected wait is the retry time rather than a second run at once.
        QTest::newRow("missed by three days, after the first run")
            << BackupSchedule::Daily << qint64(-3 * 86400) << false << BackupScheduler::RetryMilliseconds;
    }
    void theTimerWaitsForTheNextLook()
    {
        QFETCH(BackupSchedule::Kind, schedule);
        QFETCH(qint64, dueInSeconds);
        QFETCH(bool, busy);
        QFETCH(int, wait);
        chooseSchedule(schedule);
        chooseTarget(BackupTarget::GoogleDrive);
        defaults().setValue(BackupSchedule::BackupDateKey, m_clock->now().addSecs(dueInSeconds));
        // The ticket is held for the whole test so the coordinator stays busy while the scheduler
        // starts; nullptr when the row is not busy.
        const BackupCoordinator::Ticket other = busy ? m_coordinator.tryBegin() : nullptr;
        BackupScheduler scheduler(
            m_coordinator, [this](const BackupScheduler::Report &report) { m_runner->takeBackUp(report); });
        scheduler.start();
        // Dismissing the alerts ends any run that start() began, so the wait read below is the one
        // set after that run.
        dismissAlerts();
        QCOMPARE(scheduler.nextLookInMilliseconds(), wait);
    }

    // Settings change while the program starts, before the keyring has answered: a run then would find
    // no sign-in, fail, and move the missed date on. No change makes a look before start.
    void aSettingsChangeBeforeStartRunsNothing()
    {
        chooseSchedule(BackupSchedule::Daily);
        defaults().setValue(BackupSchedule::BackupDateKey, m_clock->now().addDays(-3));
        int runs = 0;
        BackupScheduler scheduler(m_coordinator, [&runs](const BackupScheduler::Report &) { ++runs; });
        // The change signal is emitted before start, and processEvents lets any queued handling of
        // it run, yet no run is started.
        emit MSettings::instance().changed(QStringLiteral("someSetting"));
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        // The date is three days past, so start itself runs the backup once.
        scheduler.start();
        QCOMPARE(runs, 1);
    }

    // A backup missed while the program was off runs at its start, and it finds the Drive sign-in the
    // keyring holds: the first tick waits for the keyring's answer.
    void aMissedBackupRunsAtStartOnceTheKeyringHasAnswered()
    {
        CloudFixture::freshLiveItems();
        StandInDrive drive;
        drive.writeServicesIni();
        {
            // The authorizer lives only in this block, so the service below cannot reuse this
            // object and must find the stored sign-in on its own.
            GoogleAuthorizer authorizer;
            // The sign-in completes through the fake workspace's browser; its error is printed if
            // it fails.
            const auto signedIn = CloudFixture::signInThroughBrowser(
                [&](CloudFixture::Completion done) { authorizer.loginToGoogle(done); }, *m_fakes->workspace);
            QVERIFY2(signedIn.success, qPrintable(signedIn.error));
        }
        chooseSchedule(BackupSchedule::Daily);
        chooseItems(All);
        chooseTarget(BackupTarget::GoogleDrive);
        const QDateTime due = m_clock->now().addDays(-3);
        defaults().setValue(BackupSchedule::BackupDateKey, due);

        // The service is given the test's sheet, so the sheet events of its run show up in
        // m_sheet.
        BackupService backups(m_sheet);
        backups.startScheduler();
        // Right after startScheduler nothing has been shown: the run waits for the keyring's
        // answer.
        QVERIFY(m_sheet.events.isEmpty());
        // QTRY keeps processing events for up to 20 seconds until the finished alert appears.
        QTRY_COMPARE_WITH_TIMEOUT(alertTexts(), QStringList(": Finished backup to Google Drive"), 20'000);
        QCOMPARE(m_sheet.events, QStringList({ "show Backing up to Google Drive...", "close" }));
        QCOMPARE(drive.files().size(), 4);
        dismissAlerts();
        // Dismissal moves the missed date on by a single day from the old due date, not to a date
        // after now.
        QCOMPARE(defaults().value(BackupSchedule::BackupDateKey).toDateTime(), due.addDays(1));
    }
};

TALLOWFEN_TEST_MAIN(ScheduledBackupTest)
#include "tst_scheduledbackup.moc"
