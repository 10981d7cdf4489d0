#include "CloudDesktop.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "KeyboardRoad.h"
#include "ScratchFolder.h"
#include "StandInDrive.h"
#include "StandInICloud.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "backup/BackupItem.h"
#include "backup/GoogleDriveTarget.h"
#include "backup/ICloudTarget.h"
#include "backup/RestoreSafety.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"
#include "model/toDictFile.h"
#include "web/CloudKitWebServicesStore.h"
#include "web/GoogleOAuthClient.h"

#include <QDir>

using namespace KeyboardRoad;

// The real program restores its shortcuts from a folder by the keyboard alone
// (Alt+R and the folder typed into the "Restore Location" panel), and what it
// restored expands in another program's window at once; a damaged shortcut
// file in the folder is refused and the shortcuts before it keep expanding.
// Then it signs in to Google Drive (a stand-in) in the browser and restores
// from there, signs in to iCloud (a stand-in) the same way, backs up and
// restores there, and restarted with a daily backup missed while it was off,
// backs up at once. The keyring is GNOME Keyring on the test's own bus.
class RestoreE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;
    TargetWindow m_target;
    ScratchFolder m_files;
    QProcess m_keyringDaemon;
    std::unique_ptr<StandInDrive> m_drive;
    std::unique_ptr<StandInICloud> m_icloud;

    qsizetype icloudWrites() const { return m_icloud->server().requestsTo("/database/").size(); }

    QString backupFolder() const { return m_files.filePath("backup"); }
    QString backupShortcutFile() const
    {
        return QDir(backupFolder()).filePath(BackupItem::fileName(BackupItem::Shortcuts));
    }

    // Restores from the backup folder by the keyboard and dismisses the closing alert; empty when that
    // went so, else what went wrong.
    QString restoreByTheKeyboard()
    {
        if (!showBackupPane())
            return "no Backup pane: " + focusedWindowName();
        const QStringList windows = visibleWindows();
        const QString mainWindow = focusedWindow();
        // Alt+R is pressed again while the panel has not come: the window may have taken the keyboard a
        // moment after it said so.
        const auto panelShown = [] {
            return DesktopTools::xdotool({ "search", "--onlyvisible", "--name", "^Restore Location$" }).ok();
        };
        if (!pressUntil({ "alt+r" }, panelShown) || !typeIntoPanel("Restore Location", backupFolder() + "/"))
            return "no restore panel: " + focusedWindowName();
        return dismissAlert(windows, mainWindow);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(CloudDesktop::startKeyring(m_keyringDaemon));
        QVERIFY(CloudDesktop::installFakeBrowser());
        m_drive = std::make_unique<StandInDrive>();
        m_drive->writeServicesIni();
        m_icloud = std::make_unique<StandInICloud>();
        m_icloud->writeServicesIni();
        QVERIFY(UserFiles::writeShortcutFile(UserFiles::groupOfOne("Mine", "zqold", "old words")));
        QVERIFY(QDir().mkpath(backupFolder()));
        QVERIFY(UserFiles::writeShortcutFile(
            UserFiles::groupOfOne("Backup", "zqrest", "restored words"), backupShortcutFile()));
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        // Manual, the local folder, and only the shortcuts: the general and storages boxes are unticked.
        QVERIFY2(showBackupPane(), qPrintable(focusedWindowName()));
        QVERIFY(keys({ "alt+m", "space", "alt+l", "space", "alt+g", "alt+c" }));
    }

    void cleanupTestCase()
    {
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log()));
        DesktopTools::stopProcess(m_keyringDaemon);
    }

    void aRestoredShortcutExpandsAtOnce()
    {
        QCOMPARE(restoreByTheKeyboard(), QString());
        QCOMPARE(QDir(RestoreSafety::safetyRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        // The old abbreviation passes unexpanded: the restored tree replaced it.
        QVERIFY2(m_target.showsTyped("zqold zqrest ", "zqold restored words"),
            qPrintable(m_target.lineText() + m_tallowfen.log()));
    }

    void aDamagedShortcutFileIsRefused()
    {
        QFile damaged(backupShortcutFile());
        QVERIFY(damaged.open(QIODevice::WriteOnly));
        damaged.write("<plist version=\"1.0\"><arr");
        damaged.close();
        QCOMPARE(restoreByTheKeyboard(), QString());
        // Refused before anything was replaced: the one safety copy is the first restore's.
        QCOMPARE(QDir(RestoreSafety::safetyRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
        QVERIFY2(m_target.showsTyped("zqrest ", "restored words"),
            qPrintable(m_target.lineText() + m_tallowfen.log()));
    }

    void signsInToDriveAndRestoresFromIt()
    {
        // Another machine's backup folder on Drive holds a shortcut file.
        const QString folder = m_drive->addFile(
            { {}, GoogleDriveTarget::FolderName, "application/vnd.google-apps.folder", {}, false, {} });
        const QString shortcuts = m_files.filePath("drive-shortcuts");
        QVERIFY(UserFiles::writeShortcutFile(
            UserFiles::groupOfOne("Drive", "zqdrive", "drive words"), shortcuts));
        QFile written(shortcuts);
        QVERIFY(written.open(QIODevice::ReadOnly));
        m_drive->addFile({ {}, BackupItem::fileName(BackupItem::Shortcuts), GoogleDriveTarget::PlistMimeType,
            { folder }, false, written.readAll() });
        QVERIFY2(showBackupPane(), qPrintable(focusedWindowName()));
        const QStringList windows = visibleWindows();
        const QString mainWindow = focusedWindow();
        // Google Drive, then its sign-in row's button, through the browser.
        QVERIFY(keys({ "alt+v", "space" }));
        QVERIFY2(pressUntil({ "alt+n" }, [&] { return m_drive->oauth().codesExchanged() == 1; }),
            qPrintable(focusedWindowName() + "\n" + m_tallowfen.log()));
        QVERIFY(
            DesktopTools::waitFor([] { return CloudDesktop::keyringHolds(GoogleOAuthClient::KeyringItem); }));
        const auto downloaded
            = [&] { return !m_drive->server().requestsTo("/drive/v3/files/file-").isEmpty(); };
        QVERIFY2(pressUntil({ "alt+r" }, [&] { return downloaded() || visibleWindows() != windows; }),
            qPrintable(focusedWindowName() + "\n" + m_tallowfen.log()));
        QCOMPARE(dismissAlert(windows, mainWindow), QString());
        QVERIFY2(m_target.showsTyped("zqdrive zqrest ", "drive words zqrest"),
            qPrintable(m_target.lineText() + m_tallowfen.log()));
    }

    void signsInToICloudBacksUpAndRestores()
    {
        QVERIFY2(showBackupPane(), qPrintable(focusedWindowName()));
        const QStringList windows = visibleWindows();
        const QString mainWindow = focusedWindow();
        // iCloud, then its sign-in row's button; the pane may take the keyboard a moment after it shows.
        QVERIFY2(pressUntil({ "alt+i", "space", "alt+n" },
                     [&] { return !m_icloud->server().requestsTo("/signin").isEmpty(); }),
            qPrintable(focusedWindowName() + "\n" + m_tallowfen.log()));
        QVERIFY(DesktopTools::waitFor(
            [] { return CloudDesktop::keyringHolds(CloudKitWebServicesStore::KeyringItem); }));
        QVERIFY2(
            pressUntil({ "alt+b" }, [&] { return m_icloud->data(ICloudTarget::ShortcutsType).size() == 1; }),
            qPrintable(m_tallowfen.log()));
        QCOMPARE(dismissAlert(windows, mainWindow), QString());
        // Another machine's group joins the backup; the restore brings it.
        const OrderedDict group
            = toDict::dictFromShortcutNode(*UserFiles::groupOfOne("Cloud", "zqcloud", "cloud words"));
        m_icloud->addRecord(
            ICloudTarget::ShortcutsType, *KeyedArchiver::archivedData(QVariant::fromValue(group)));
        const qsizetype writes = icloudWrites();
        // The restore asks the database, or an alert says why it could not.
        QVERIFY2(
            pressUntil({ "alt+r" }, [&] { return icloudWrites() > writes || visibleWindows() != windows; }),
            qPrintable(focusedWindowName() + "\n" + m_tallowfen.log()));
        QCOMPARE(dismissAlert(windows, mainWindow), QString());
        QVERIFY2(m_target.showsTyped("zqcloud zqdrive ", "cloud words drive words"),
            qPrintable(m_target.lineText() + m_tallowfen.log()));
    }

    void aDailyBackupMissedWhileOffRunsAtStart()
    {
        QVERIFY2(showBackupPane(), qPrintable(focusedWindowName()));
        // Daily: the next date is stored at once.
        const QString preferences = BackupItem::livePath(BackupItem::General);
        const auto stored = [&] { return PropertyList::readFile(preferences).value.value<OrderedDict>(); };
        QVERIFY(pressUntil({ "alt+d", "space" }, [&] { return stored().contains("backupDate"); }));
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log()));
        // The daily backup fell due three days ago, while the program was off.
        OrderedDict dueLongAgo = stored();
        dueLongAgo.insert("backupDate", QDateTime::currentDateTime().addDays(-3));
        QVERIFY(PropertyList::writeFile(preferences, QVariant::fromValue(dueLongAgo)));
        const qsizetype writes = icloudWrites();
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        QVERIFY2(DesktopTools::waitFor(
                     [&] {
                         return icloudWrites() > writes
                             && m_icloud->data(ICloudTarget::ShortcutsType).size() == 2;
                     },
                     30'000),
            qPrintable(m_tallowfen.log()));
    }
};

TALLOWFEN_E2E_MAIN(RestoreE2ETest)
#include "tst_restore_e2e.moc"
