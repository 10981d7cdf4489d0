/*
 * Tests BackupRunner::takebackupNow against a fake target, sheet, alerts and file panels, and
 * against the real LocalTarget on disk. init rebuilds all fakes and a runner whose factory always
 * returns m_target with the asked kind recorded. It then chooses a manual schedule, all three
 * items and the local folder. The table tests cover the message given when the schedule is not
 * manual, the guards that stop before the sheet is shown, and how a run ends: what was carried,
 * the alerts, the sheet events and whether the previous backup date is stored.
 */
#include "AppFakes.h"
#include "BackupChoices.h"
#include "FakeBackupTarget.h"
#include "TestMain.h"
#include "backup/BackupRunner.h"
#include "backup/BackupTargetTexts.h"
#include "backup/LocalTarget.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFilePanels.h"
#include "platform/fake/FakeUserDefaults.h"

#include <QDir>
#include <QDirIterator>

// Registering the enums lets QTest data columns and QFETCH carry them.
Q_DECLARE_METATYPE(BackupSchedule::Kind)
Q_DECLARE_METATYPE(BackupTarget::Kind)

namespace {

using Items = QList<BackupItem::Kind>;
using namespace BackupChoices;

} // namespace

class BackupRunnerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Borrowed from m_fakes, so valid only between init and cleanup.
    FakeAlerts *m_alerts = nullptr;
    FakeUserDefaults *m_defaults = nullptr;
    FakeFilePanels *m_panels = nullptr;
    FakeBackupSheet m_sheet;
    FakeBackupTarget m_target;
    BackupCoordinator m_coordinator;
    std::unique_ptr<BackupRunner> m_runner;

    // The expected lists spell each alert as title, ": ", text; an empty title therefore gives a
    // leading ": ".
    QStringList alertTexts() const { return m_alerts->titlesAndTexts(); }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_alerts = m_fakes->alerts;
        m_defaults = m_fakes->defaults;
        m_panels = m_fakes->panels;
        // The clock and US English are fixed so times render as the expected texts spell them, for
        // example "9:30 PM".
        FakeClock::install();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        m_sheet.events.clear();
        // Reset by assignment so the readiness, errors and counters set by the last test do not
        // carry over.
        m_target = FakeBackupTarget();
        // Every kind is played by the same fake; the factory only records which kind the runner
        // asked for.
        m_runner = std::make_unique<BackupRunner>(m_coordinator, m_sheet, [this](BackupTarget::Kind kind) {
            m_target.targetKind = kind;
            return &m_target;
        });
        chooseSchedule(BackupSchedule::Manual);
        chooseItems({ BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages });
        chooseTarget(BackupTarget::LocalFolder);
    }
    void cleanup()
    {
        // The runner goes first, while the fakes it was built against still exist.
        m_runner.reset();
        m_fakes.reset();
    }

    void withoutManualTheButtonOnlyTellsTheSchedule_data()
    {
        QTest::addColumn<BackupSchedule::Kind>("schedule");
        QTest::addColumn<BackupTarget::Kind>("target");
        QTest::addColumn<QDateTime>("backupDate");
        QTest::addColumn<QStringList>("alerts");
        // Twelve hours earlier gives 9:30 AM, so the 12-hour rendering is checked on both sides of
        // noon.
        const QDateTime evening(QDate(2026, 3, 20), QTime(21, 30));
        QTest::newRow("weekly to Dropbox")
            << BackupSchedule::Weekly << BackupTarget::Dropbox << evening
            << QStringList("Alert: Backup now set for 'once a week' at '9:30 PM' to 'Dropbox'");
        QTest::newRow("daily to iCloud")
            << BackupSchedule::Daily << BackupTarget::ICloud << evening.addSecs(-12 * 3600)
            << QStringList("Alert: Backup now set for 'once a day' at '9:30 AM' to 'iCloud'");
        QTest::newRow("monthly to Google Drive")
            << BackupSchedule::Monthly << BackupTarget::GoogleDrive << evening
            << QStringList("Alert: Backup now set for 'once a month' at '9:30 PM' to 'Google Drive'");
        // An invalid date means no next backup date is stored.
        QTest::newRow("no date stored") << BackupSchedule::Daily << BackupTarget::Dropbox << QDateTime()
                                        << QStringList("Alert: " + BackupRunner::NoBackupDateText);
        QTest::newRow("local folder") << BackupSchedule::Daily << BackupTarget::LocalFolder << evening
                                      << QStringList("Alert: " + BackupRunner::ScheduledLocalText);
        QTest::newRow("off") << BackupSchedule::Off << BackupTarget::Dropbox << evening
                             << QStringList("Alert: " + BackupRunner::ScheduleOffText);
    }

    void withoutManualTheButtonOnlyTellsTheSchedule()
    {
        QFETCH(BackupSchedule::Kind, schedule);
        QFETCH(BackupTarget::Kind, target);
        QFETCH(QDateTime, backupDate);
        QFETCH(QStringList, alerts);
        chooseSchedule(schedule);
        chooseTarget(target);
        // The stored next date only feeds the message. The last three checks show that nothing
        // else happens: the target is asked nothing and no sheet appears.
        m_defaults->setValue(BackupSchedule::BackupDateKey, backupDate);
        m_runner->takebackupNow();
        QCOMPARE(alertTexts(), alerts);
        QCOMPARE(m_alerts->shown().first().sign, Alert::Sign::Information);
        QCOMPARE(m_target.readyQuestions, 0);
        QVERIFY(m_sheet.events.isEmpty());
    }

    void noTargetChosenIsSaid_data()
    {
        QTest::addColumn<BackupSchedule::Kind>("schedule");
        QTest::newRow("manual") << BackupSchedule::Manual;
        QTest::newRow("weekly") << BackupSchedule::Weekly;
    }

    void noTargetChosenIsSaid()
    {
        QFETCH(BackupSchedule::Kind, schedule);
        chooseSchedule(schedule);
        // With the local folder chosen in init, turning setBlocalBack off gives NoTargetText for a
        // manual and a weekly schedule alike.
        MSettings::instance().setBlocalBack(false);
        m_defaults->setValue(BackupSchedule::BackupDateKey, QDateTime(QDate(2026, 3, 20), QTime(21, 30)));
        m_runner->takebackupNow();
        QCOMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().text, BackupRunner::NoTargetText);
        QCOMPARE(m_target.readyQuestions, 0);
    }

    void guardsStopBeforeTheSheet_data()
    {
        QTest::addColumn<BackupTarget::Kind>("target");
        QTest::addColumn<Items>("items");
        QTest::addColumn<BackupTarget::Readiness>("readiness");
        QTest::addColumn<QStringList>("alerts");
        const Items all { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages };
        // Each row fails a different guard: no items chosen, a target reporting Unavailable, or a
        // folder panel the user cancelled. The cancelled panel ends silently, with no alert.
        QTest::newRow("nothing chosen")
            << BackupTarget::GoogleDrive << Items() << BackupTarget::Readiness::Ready
            << QStringList("Error: No backup option is selected");
        QTest::newRow("Drive signed out")
            << BackupTarget::GoogleDrive << all << BackupTarget::Readiness::Unavailable
            << QStringList("Error: Please login to Google Drive for backing up to Google Drive");
        QTest::newRow("no iCloud") << BackupTarget::ICloud << all << BackupTarget::Readiness::Unavailable
                                   << QStringList("Error iCloud: iCloud drive option is not enable. Please "
                                                  "enable it to Backup/Restore data from iCloud");
        QTest::newRow("panel cancelled")
            << BackupTarget::LocalFolder << all << BackupTarget::Readiness::Cancelled << QStringList();
    }

    void guardsStopBeforeTheSheet()
    {
        QFETCH(BackupTarget::Kind, target);
        QFETCH(Items, items);
        QFETCH(BackupTarget::Readiness, readiness);
        QFETCH(QStringList, alerts);
        chooseTarget(target);
        chooseItems(items);
        m_target.readiness = readiness;
        m_runner->takebackupNow();
        QCOMPARE(alertTexts(), alerts);
        QVERIFY(m_sheet.events.isEmpty());
        // Once a guard stops the run, nothing may be carried.
        QVERIFY(m_target.carried.isEmpty());
    }

    void runs_data()
    {
        QTest::addColumn<BackupTarget::Kind>("target");
        QTest::addColumn<Items>("items");
        QTest::addColumn<QString>("prepareError");
        // An int column, because -1 marks "no failure"; any other value is cast back to
        // BackupItem::Kind.
        QTest::addColumn<int>("failing"); // an item, or -1
        QTest::addColumn<Items>("carried");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<bool>("recordsDate");
        const Items all { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages };
        QTest::newRow("local, everything") << BackupTarget::LocalFolder << all << QString() << -1 << all
                                           << QStringList(": Finished backup locally") << true;
        QTest::newRow("Drive, everything") << BackupTarget::GoogleDrive << all << QString() << -1 << all
                                           << QStringList(": Finished backup to Google Drive") << true;
        // Shortcuts alone still record the date, but the run ends without a closing alert.
        QTest::newRow("Dropbox, shortcuts only: no closing alert")
            << BackupTarget::Dropbox << Items { BackupItem::Shortcuts } << QString() << -1
            << Items { BackupItem::Shortcuts } << QStringList() << true;
        // The prepare error is shown under the "Error" title and stops the run before any item is
        // carried or a date is recorded.
        QTest::newRow("Dropbox not linked")
            << BackupTarget::Dropbox << all << "please login to dropbox for backing up to dropbox" << -1
            << Items() << QStringList("Error: please login to dropbox for backing up to dropbox") << false;
        // The failure text holds "%" and "%1" to check that it reaches the alert verbatim, with no
        // substitution. Items up to and including the failing one are carried; Storages, which
        // comes after it, is not.
        QTest::newRow("Drive upload fails with a %")
            << BackupTarget::GoogleDrive << all << QString() << int(BackupItem::Shortcuts)
            << Items { BackupItem::General, BackupItem::Shortcuts }
            << QStringList("Error: quota 100% used %1") << false;
        // iCloud carries no General item, so a run with General alone has nothing to send: no
        // alert and no date.
        QTest::newRow("iCloud, general only: nothing to send")
            << BackupTarget::ICloud << Items { BackupItem::General } << QString() << -1 << Items()
            << QStringList() << false;
        QTest::newRow("iCloud skips the general item")
            << BackupTarget::ICloud << Items { BackupItem::General, BackupItem::Storages } << QString() << -1
            << Items { BackupItem::Storages } << QStringList(": Finished backup to iCloud") << true;
    }

    void runs()
    {
        QFETCH(BackupTarget::Kind, target);
        QFETCH(Items, items);
        QFETCH(QString, prepareError);
        QFETCH(int, failing);
        QFETCH(Items, carried);
        QFETCH(QStringList, alerts);
        QFETCH(bool, recordsDate);
        chooseTarget(target);
        chooseItems(items);
        m_target.prepareError = prepareError;
        if (failing >= 0) {
            m_target.failing = BackupItem::Kind(failing);
            m_target.failure = "quota 100% used %1";
        }
        // Created before the run, so it counts every previousBackupDateChanged emitted during it.
        QSignalSpy dated(m_runner.get(), &BackupRunner::previousBackupDateChanged);
        m_runner->takebackupNow();
        QCOMPARE(m_target.carried, carried);
        QCOMPARE(alertTexts(), alerts);
        // The sheet is shown once and closed at every end.
        QCOMPARE(
            m_sheet.events, QStringList({ "show " + BackupTargetTexts::of(target).sheetTitle, "close" }));
        // The previous backup date is stored only when the row expects it, and the signal fires
        // exactly once in that case.
        QCOMPARE(m_defaults->contains(BackupSchedule::PreviousBackupDateKey), recordsDate);
        QCOMPARE(dated.size(), recordsDate ? 1 : 0);
        // What went well is told with the sign of information, a failure with a warning.
        for (const Alert &shown : m_alerts->shown())
            QCOMPARE(shown.sign, shown.title.isEmpty() ? Alert::Sign::Information : Alert::Sign::Warning);
    }

    void oneRunAtATimeUntilTheLastAlertIsDismissed()
    {
        // readyQuestions counts how often the target was asked whether it is ready, so it shows
        // whether a run began.
        m_runner->takebackupNow();
        QCOMPARE(m_target.readyQuestions, 1);
        m_runner->takebackupNow(); // the closing alert is still open
        QCOMPARE(m_target.readyQuestions, 1);
        // Answering the first shown alert dismisses the closing one; only then does the third
        // press start a new run.
        QVERIFY(m_alerts->answer(0));
        m_runner->takebackupNow();
        QCOMPARE(m_target.readyQuestions, 2);
    }

    // The live data a local run reads: an empty preferences file and storages folder.
    static void makeLiveData()
    {
        // History is created so that a row of the refusal test can choose it as a destination.
        QDir().mkpath(StorageRegistry::storagesPath() + "/History");
        QDir().mkpath(QFileInfo(BackupItem::livePath(BackupItem::General)).path());
        QFile preferences(BackupItem::livePath(BackupItem::General));
        // Opening for writing creates the empty preferences file; it is closed when preferences
        // leaves scope.
        QVERIFY(preferences.open(QIODevice::WriteOnly));
    }

    // Every entry below the program's two folders.
    static QStringList liveEntries()
    {
        QStringList entries;
        // The folder above the preferences file and the folder above the storages, each walked
        // with hidden entries and subfolders.
        for (const QString &root : { QFileInfo(BackupItem::livePath(BackupItem::General)).path(),
                 QFileInfo(StorageRegistry::storagesPath()).path() }) {
            QDirIterator it(
                root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext())
                entries << it.next();
        }
        // Sorted so that two listings compare equal whatever order the iterator walked in.
        entries.sort();
        return entries;
    }

    void localRunIntoAChosenFolder()
    {
        makeLiveData();
        // QTemporaryDir removes the chosen folder when the test ends.
        QTemporaryDir chosen;
        LocalTarget local;
        // The real LocalTarget replaces the fake here, so actual files are read and written.
        BackupRunner runner(m_coordinator, m_sheet, [&local](BackupTarget::Kind) { return &local; });

        runner.takebackupNow();
        // The run first shows one folder panel with this title and prompt, then waits for its
        // answer.
        QCOMPARE(m_panels->shown().size(), 1);
        QCOMPARE(m_panels->shown().first().title, "Backup Location");
        QCOMPARE(m_panels->shown().first().prompt, "Save Backup Location");
        QVERIFY(m_panels->answer(chosen.path()));
        // QTRY_COMPARE spins the event loop, because the closing alert arrives only after the
        // panel's answer has been handled there.
        QTRY_COMPARE(alertTexts(), QStringList(": Finished backup locally"));
        // The chosen folder receives the two preference files and a Storages folder, and nothing
        // else.
        QCOMPARE(QDir(chosen.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList({ "com.brindlecove.tallowfen.plist", "com.brindlecove.tallowfen.shortcut.plist",
                "Storages" }));
        // The fake clock does not move during the run, so the stored date equals its current time.
        QCOMPARE(m_defaults->value(BackupSchedule::PreviousBackupDateKey).toDateTime(),
            Platform::get<Clock>().now());
    }

    void localRunIntoTheProgramsOwnDataCopiesNothing_data()
    {
        QTest::addColumn<QString>("folder");
        // Three destinations inside the program's own folders: a subfolder of the storages, the
        // data folder itself, and the preferences folder.
        QTest::newRow("inside the clip history") << StorageRegistry::storagesPath() + "/History";
        QTest::newRow("the data folder") << QFileInfo(StorageRegistry::storagesPath()).path();
        QTest::newRow("the preferences folder")
            << QFileInfo(BackupItem::livePath(BackupItem::General)).path();
    }

    // Each item's place is checked before the first copy: the preferences files once landed in the
    // clip history before the storages were refused.
    void localRunIntoTheProgramsOwnDataCopiesNothing()
    {
        QFETCH(QString, folder);
        makeLiveData();
        // A snapshot of every live entry, compared after the run to prove that nothing was added
        // or removed.
        const QStringList before = liveEntries();
        LocalTarget local;
        BackupRunner runner(m_coordinator, m_sheet, [&local](BackupTarget::Kind) { return &local; });

        runner.takebackupNow();
        QVERIFY(m_panels->answer(folder));
        // Exactly one alert, the refusal, with no success alert after it.
        QTRY_COMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().title, BackupRunner::ErrorTitle);
        QVERIFY2(m_alerts->shown().first().text.contains("own data"), qPrintable(alertTexts().join('|')));
        QCOMPARE(liveEntries(), before);
        // The sheet is closed even though the run was refused.
        QCOMPARE(m_sheet.events.last(), "close");
    }
};

TALLOWFEN_TEST_MAIN(BackupRunnerTest)
#include "tst_backuprunner.moc"
