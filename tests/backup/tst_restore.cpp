/*
 * Checks restores end to end through RestoreRunner and BackupService. backUpThenChange copies the
 * live preferences, shortcuts and a notes storage into a temporary folder, then adds a shortcut
 * and a storage, so each test can tell restored data from changed data. Restores from the local
 * folder, Google Drive and Dropbox are checked through the alerts, the sheet's events, the
 * shortcut tree, the note storages, the count of storage-updated notifications, reloads of the
 * defaults and the safety copies RestoreSafety keeps of what it replaced. A damaged item must be
 * refused before anything changes, and a failure partway through must put back what was already
 * replaced.
 */
#include "AppFakes.h"
#include "BackupChoices.h"
#include "CloudFixture.h"
#include "FakeBackupTarget.h"
#include "ShortcutSamples.h"
#include "StandInDrive.h"
#include "StandInDropbox.h"
#include "TestMain.h"
#include "UnprivilegedScope.h"
#include "backup/BackupService.h"
#include "backup/GoogleDriveTarget.h"
#include "backup/LocalTarget.h"
#include "backup/RestoreRunner.h"
#include "backup/RestoreSafety.h"
#include "backup/StoragesZip.h"
#include "backup/ZipArchive.h"
#include "foundation/AppFolders.h"
#include "foundation/NotificationCenter.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"
#include "model/MDict.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeFilePanels.h"
#include "platform/fake/FakeUserDefaults.h"
#include "web/DropboxClient.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>

using CloudFixture::readFile;
using CloudFixture::writeFile;
using namespace BackupChoices;

// Lets BackupTarget::Kind serve as a QTest data column.
Q_DECLARE_METATYPE(BackupTarget::Kind)

namespace {

const QList<BackupItem::Kind> All { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages };

QString livePath(BackupItem::Kind kind)
{
    return BackupItem::livePath(kind);
}

QStringList shortcutNames()
{
    return ShortcutSamples::names(MDict::instance().myShortcuts());
}

QStringList noteStorages()
{
    // Names of the notes storages in the order the registry gives them.
    QStringList names;
    for (const StringStoragePtr &storage :
        StorageRegistry::sharedRegistry().storagesWithType(StringStorage::NotesType))
        names << storage->storageName();
    return names;
}

// Lets every user enter, read and write the folder, everything below it and the folders above it
// in the home folder.
void openTreeToEveryone(const QString &root)
{
    // The temporary folder itself keeps its rights.
    const QFileInfo temporary(QDir::tempPath());
    // Walks upward from the root, opening each ancestor that lies under home, or under the
    // temporary folder but is not that folder itself.
    for (QString folder = QDir::cleanPath(root); folder.startsWith(QDir::homePath())
         || (folder.startsWith(QDir::tempPath()) && QFileInfo(folder) != temporary);
         folder = QFileInfo(folder).path())
        UnprivilegedScope::openToEveryone(folder);
    // Then every entry below the root: folders are opened, and files get 0x6666, read and write
    // for owner, user, group and other.
    QDirIterator items(
        root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (items.hasNext()) {
        const QString item = items.next();
        if (QFileInfo(item).isDir())
            UnprivilegedScope::openToEveryone(item);
        else
            QFile::setPermissions(item, QFile::Permissions(0x6666));
    }
}

// The live items' fixture installs defaults of its own.
FakeUserDefaults &defaults()
{
    // reloads() counts how often the defaults were reloaded, which only restores of the general
    // item cause.
    return static_cast<FakeUserDefaults &>(Platform::get<UserDefaults>());
}

QStringList safetyCopies()
{
    // Safety copies are folders under the safety root, listed in name order.
    return QDir(RestoreSafety::safetyRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// A restore from each target: what is checked before anything changes, what
// is replaced and kept aside, and how the program goes on with the restored
// data at once.
class RestoreTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Records the sheet's show and close calls as event strings; init clears them.
    FakeBackupSheet m_sheet;
    BackupCoordinator m_coordinator;
    LocalTarget m_local;
    QTemporaryDir m_backup;
    // Built in init over the coordinator, the sheet and a lookup that offers only m_local; the
    // cloud tests use BackupService's own restorer instead.
    std::unique_ptr<RestoreRunner> m_restorer;
    // Counts StorageUpdatedNotification posts since init.
    int m_storagePosts = 0;

    QStringList alertTexts() const { return m_fakes->alerts->titlesAndTexts(); }

    // Live data: preferences, the shortcut "addr" and a notes storage "Kept".
    static void writeLiveData()
    {
        // After the fresh live items, preferences hold a single backupDate of 1, and the storages
        // and shortcuts are saved, so every item exists on disk before any backup.
        CloudFixture::freshLiveItems();
        QVERIFY(PropertyList::writeFile(
            livePath(BackupItem::General), QVariant::fromValue(OrderedDict { { "backupDate", 1 } })));
        StorageRegistry::sharedRegistry().createStorageWithName("Kept", StringStorage::NotesType);
        QVERIFY(BackupItem::saveLiveItem(BackupItem::Storages));
        QVERIFY(BackupItem::saveLiveItem(BackupItem::Shortcuts));
    }

    // Backs the live data up into the folder, then changes it: a shortcut and a storage more.
    void backUpThenChange()
    {
        // LocalTarget::backup copies each item straight into the folder, with no panel.
        for (const BackupItem::Kind kind : All)
            QVERIFY(LocalTarget::backup(kind, m_backup.path()));
        MDict::instance().insertNode(ShortcutSamples::shortcut("later", QStringLiteral("x")), nullptr, 0);
        StorageRegistry::sharedRegistry().createStorageWithName("Later", StringStorage::NotesType);
        // The inserted shortcut is placed at index 0, so it comes before "addr".
        QCOMPARE(shortcutNames(), QStringList({ "later", "addr" }));
    }

    void restoreFromTheFolder()
    {
        chooseTarget(BackupTarget::LocalFolder);
        // The restore asks for its folder through a panel, and answering it runs the local
        // restore; the tests read its results right after.
        m_restorer->restorebackupNow();
        QVERIFY(m_fakes->panels->answer(m_backup.path()));
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        writeLiveData();
        m_sheet.events.clear();
        QDir(m_backup.path()).removeRecursively();
        QDir().mkpath(m_backup.path());
        // Every target kind but LocalFolder maps to nullptr.
        m_restorer = std::make_unique<RestoreRunner>(
            m_coordinator, m_sheet, [this](BackupTarget::Kind kind) -> BackupTarget * {
                return kind == BackupTarget::LocalFolder ? &m_local : nullptr;
            });
        // Each test starts with a manual schedule and all three items chosen, and narrows them
        // where needed.
        chooseSchedule(BackupSchedule::Manual);
        chooseItems(All);
        m_storagePosts = 0;
        NotificationCenter::defaultCenter().addObserver(StringStorage::StorageUpdatedNotification, this,
            [this](const Notification &) { ++m_storagePosts; });
    }
    void cleanup()
    {
        // Resetting the runner before the fakes keeps the fakes alive for as long as the runner
        // exists.
        m_restorer.reset();
        m_fakes.reset();
    }

    void aLocalRoundTripRunsOnTheRestoredData()
    {
        backUpThenChange();
        QSignalSpy restored(m_restorer.get(), &RestoreRunner::restored);
        restoreFromTheFolder();
        QCOMPARE(m_fakes->panels->shown().first().title, QStringLiteral("Restore Location"));
        QCOMPARE(m_fakes->panels->shown().first().prompt, QStringLiteral("Restore from this Location"));
        QCOMPARE(alertTexts(), QStringList(": Finished restoring from local folder"));
        // The sheet is shown once and closed once.
        QCOMPARE(m_sheet.events, QStringList({ "show Restoring...", "close" }));
        // The changes are undone: only "addr" and "Kept" remain, with one storage update, one
        // reload of the defaults and one restored signal.
        QCOMPARE(shortcutNames(), QStringList("addr"));
        QCOMPARE(noteStorages(), QStringList("Kept"));
        QCOMPARE(m_storagePosts, 1);
        QCOMPARE(defaults().reloads(), 1);
        QCOMPARE(restored.size(), 1);
        // What was replaced is kept aside: the changed shortcut file holds "later".
        QCOMPARE(safetyCopies().size(), 1);
        const QString kept = QDir(RestoreSafety::safetyRoot()).filePath(safetyCopies().first());
        QVERIFY(readFile(kept + "/" + BackupItem::fileName(BackupItem::Shortcuts)).contains("later"));
        QVERIFY(QFileInfo::exists(kept + "/" + BackupItem::fileName(BackupItem::Storages) + "/storages.dat"));
    }

    void storagesOnlyLeaveTheTree()
    {
        backUpThenChange();
        chooseItems({ BackupItem::Storages });
        restoreFromTheFolder();
        QCOMPARE(alertTexts(), QStringList(": Finished restoring from local folder"));
        // Shortcuts were not chosen, so the tree keeps "later"; without the general item the
        // defaults are not reloaded.
        QCOMPARE(shortcutNames(), QStringList({ "later", "addr" }));
        QCOMPARE(noteStorages(), QStringList("Kept"));
        QCOMPARE(m_storagePosts, 1);
        QCOMPARE(defaults().reloads(), 0);
    }

    void aDamagedItemIsRefusedBeforeAnythingChanges_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("error");
        // The rows are a truncated shortcut file, a general item whose root is an array, and a
        // storages folder whose storages.dat is deleted, because its content is empty.
        QTest::newRow("shortcut file") << BackupItem::fileName(BackupItem::Shortcuts) << QByteArray("<plist")
                                       << "The shortcuts of the backup cannot be restored";
        QTest::newRow("general item, no dictionary")
            << BackupItem::fileName(BackupItem::General) << *PropertyList::toXml(QVariantList { 1, 2 })
            << "The general preferences of the backup";
        QTest::newRow("storages without their archive") << BackupItem::fileName(BackupItem::Storages)
                + "/storages.dat" << QByteArray() << "storages.dat is missing";
    }

    void aDamagedItemIsRefusedBeforeAnythingChanges()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, content);
        QFETCH(QString, error);
        backUpThenChange();
        const QString damaged = m_backup.filePath(file);
        if (content.isEmpty())
            QVERIFY(QFile::remove(damaged));
        else
            writeFile(damaged, content);
        // The live preferences' bytes are kept to prove the file is untouched.
        const QByteArray preferences = readFile(livePath(BackupItem::General));
        restoreFromTheFolder();
        QCOMPARE(alertTexts().size(), 1);
        QVERIFY2(alertTexts().first().startsWith("Error: ") && alertTexts().first().contains(error),
            qPrintable(alertTexts().first()));
        QCOMPARE(shortcutNames(), QStringList({ "later", "addr" }));
        QCOMPARE(noteStorages(), QStringList({ "Kept", "Later" }));
        QCOMPARE(readFile(livePath(BackupItem::General)), preferences);
        // A refused restore makes no safety copy and posts no storage update.
        QVERIFY(safetyCopies().isEmpty());
        QCOMPARE(m_storagePosts, 0);
    }

    void theNewestThreeSafetyCopiesAreKept()
    {
        backUpThenChange();
        QStringList made;
        for (int run = 0; run < 4; ++run) {
            restoreFromTheFolder();
            // answer(0) picks the first button of the alert each successful run shows.
            QVERIFY(m_fakes->alerts->answer(0));
            made = safetyCopies();
        }
        // Of the copies made by the four runs, only KeptCopies remain.
        QCOMPARE(made.size(), RestoreSafety::KeptCopies);
        // Restores within one second get names of their own, still in their order.
        QVERIFY(std::is_sorted(made.begin(), made.end()));
        QCOMPARE(m_fakes->alerts->shown().size(), 4);
    }

    void aFailureMidwayPutsBackWhatWasReplaced()
    {
        backUpThenChange();
        // Saving again puts "later" into the live shortcut file, which must come back unchanged.
        QVERIFY(BackupItem::saveLiveItem(BackupItem::Shortcuts));
        const QByteArray shortcuts = readFile(livePath(BackupItem::Shortcuts));
        // The backup's storages hold a file nobody but its owner may read: the shortcut file has been
        // replaced when their copy fails.
        QTemporaryDir staging;
        const QString storages = m_backup.filePath(BackupItem::fileName(BackupItem::Storages));
        writeFile(storages + "/Kept/secret.txt", "unreadable");
        // Opens the live folders, the backup and the staging folder, so the process inside the
        // scope below can reach them.
        for (const QString &folder :
            { AppFolders::preferences(), AppFolders::applicationSupport(), m_backup.path(), staging.path() })
            openTreeToEveryone(folder);
        // With every permission bit cleared, the process inside the scope cannot read the file.
        QVERIFY(QFile::setPermissions(storages + "/Kept/secret.txt", QFile::Permissions()));
        RestoreSafety safety(staging.path());
        Result<void> replaced;
        {
            UnprivilegedScope unprivileged;
            // Shortcuts come first in the list, so the shortcut file is already replaced when the
            // storages copy fails.
            replaced = safety.replace(
                { { BackupItem::Shortcuts, m_backup.filePath(BackupItem::fileName(BackupItem::Shortcuts)) },
                    { BackupItem::Storages, storages } },
                false, QDateTime::currentDateTime());
        }
        QVERIFY(!replaced);
        QVERIFY2(replaced.error().contains("secret.txt"), qPrintable(replaced.error()));
        // The storages failed while being copied in, before the live ones moved: only the shortcut
        // file was replaced, and put back.
        QCOMPARE(safety.touched(), QList<BackupItem::Kind>({ BackupItem::Shortcuts }));
        // The live storages keep their data file and gain no secret.txt.
        QVERIFY(QFileInfo::exists(livePath(BackupItem::Storages) + "/" + StorageRegistry::DataFileName));
        QCOMPARE(readFile(livePath(BackupItem::Shortcuts)), shortcuts);
        QVERIFY(!QFileInfo::exists(livePath(BackupItem::Storages) + "/Kept/secret.txt"));
    }

    void driveWithoutTheZipChangesNothing()
    {
        StandInDrive drive;
        drive.writeServicesIni();
        backUpThenChange();
        QVERIFY(BackupItem::saveLiveItem(BackupItem::Shortcuts));
        const QByteArray shortcuts = readFile(livePath(BackupItem::Shortcuts));
        // Drive holds the backup folder with the shortcut file only and no storages zip, while
        // both shortcuts and storages are chosen.
        const QString folder = drive.addFile(
            { {}, GoogleDriveTarget::FolderName, "application/vnd.google-apps.folder", {}, false, {} });
        drive.addFile({ {}, BackupItem::fileName(BackupItem::Shortcuts), GoogleDriveTarget::PlistMimeType,
            { folder }, false, readFile(m_backup.filePath(BackupItem::fileName(BackupItem::Shortcuts))) });
        BackupService backups(m_sheet);
        // Signs in through the browser flow that the workspace fake answers.
        const auto signedIn = CloudFixture::signInThroughBrowser(
            [&](CloudFixture::Completion done) { backups.cloud().google().loginToGoogle(done); },
            *m_fakes->workspace);
        QVERIFY2(signedIn.success, qPrintable(signedIn.error));
        chooseTarget(BackupTarget::GoogleDrive);
        chooseItems({ BackupItem::Shortcuts, BackupItem::Storages });
        backups.restorer().restorebackupNow();
        // The cloud calls answer later, so the alert is waited for for up to 20 seconds; its whole
        // text must be "Error: ", and nothing changes, the shortcut file included.
        QTRY_COMPARE_WITH_TIMEOUT(alertTexts(), QStringList("Error: "), 20'000);
        QCOMPARE(m_sheet.events, QStringList({ "show Restoring from Google Drive...", "close" }));
        QCOMPARE(readFile(livePath(BackupItem::Shortcuts)), shortcuts);
        QCOMPARE(shortcutNames(), QStringList({ "later", "addr" }));
        QCOMPARE(noteStorages(), QStringList({ "Kept", "Later" }));
        QVERIFY(safetyCopies().isEmpty());
    }

    void dropboxStoragesAreLaidOverTheLiveOnes()
    {
        StandInDropbox dropbox;
        dropbox.writeServicesIni();
        backUpThenChange();
        QTemporaryDir zipFolder;
        const QString zip = zipFolder.filePath("storages.zip");
        // Zips the contents of the backed-up storages folder and serves it as /storages.zip.
        QVERIFY(ZipArchive::zipFolderContents(
            m_backup.filePath(BackupItem::fileName(BackupItem::Storages)), zip));
        dropbox.setFile("/storages.zip", readFile(zip));
        // A file that exists only in the live "Later" storage.
        writeFile(livePath(BackupItem::Storages) + "/Later/extra.txt", "only here");
        BackupService backups(m_sheet);
        const auto signedIn = CloudFixture::signInThroughBrowser(
            [&](CloudFixture::Completion done) { backups.cloud().dropbox().signIn(done); },
            *m_fakes->workspace);
        QVERIFY2(signedIn.success, qPrintable(signedIn.error));
        chooseTarget(BackupTarget::Dropbox);
        chooseItems({ BackupItem::Storages });
        backups.restorer().restorebackupNow();
        QTRY_COMPARE_WITH_TIMEOUT(alertTexts(), QStringList(": Finished restoring from dropbox."), 20'000);
        // The registry comes back to "Kept" alone, yet extra.txt stays on disk: the zip is laid
        // over the live folder instead of replacing it.
        QCOMPARE(noteStorages(), QStringList("Kept"));
        QCOMPARE(readFile(livePath(BackupItem::Storages) + "/Later/extra.txt"), QByteArray("only here"));
        QCOMPARE(m_storagePosts, 1);
    }

    void signedOutCloudTargetsStopBeforeTheSheet_data()
    {
        QTest::addColumn<BackupTarget::Kind>("target");
        QTest::addColumn<QString>("alert");
        QTest::newRow("Drive") << BackupTarget::GoogleDrive << "Error: Please login to google";
        QTest::newRow("Dropbox") << BackupTarget::Dropbox << "Error: Please login to dropbox";
    }

    void signedOutCloudTargetsStopBeforeTheSheet()
    {
        QFETCH(BackupTarget::Kind, target);
        QFETCH(QString, alert);
        BackupService backups(m_sheet);
        chooseTarget(target);
        // No sign-in happens here, so each target stops with its login alert before the sheet is
        // shown.
        backups.restorer().restorebackupNow();
        QCOMPARE(alertTexts(), QStringList(alert));
        QVERIFY(m_sheet.events.isEmpty());
    }

    void nothingChosenChangesNothing()
    {
        backUpThenChange();
        // With no items chosen, the sheet still shows and closes, but there is no alert, no change
        // and no safety copy.
        chooseItems({});
        restoreFromTheFolder();
        QVERIFY(m_fakes->alerts->shown().isEmpty());
        QCOMPARE(m_sheet.events, QStringList({ "show Restoring...", "close" }));
        QCOMPARE(shortcutNames(), QStringList({ "later", "addr" }));
        QVERIFY(safetyCopies().isEmpty());
    }

    void scheduleOffDoesNothing()
    {
        // With the schedule off, the restore opens neither a panel nor the sheet.
        chooseSchedule(BackupSchedule::Off);
        chooseTarget(BackupTarget::LocalFolder);
        m_restorer->restorebackupNow();
        QVERIFY(m_fakes->panels->shown().isEmpty());
        QVERIFY(m_sheet.events.isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(RestoreTest)
#include "tst_restore.moc"
