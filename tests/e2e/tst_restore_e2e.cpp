#include "DesktopTools.h"
#include "E2EMain.h"
#include "KeyboardRoad.h"
#include "ScratchFolder.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "backup/BackupItem.h"
#include "backup/RestoreSafety.h"

#include <QDir>

using namespace KeyboardRoad;

// The real program restores its shortcuts from a folder by the keyboard alone
// (Alt+R and the folder typed into the "Restore Location" panel), and what it
// restored expands in another program's window at once; a damaged shortcut
// file in the folder is refused and the shortcuts before it keep expanding.
class RestoreE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;
    TargetWindow m_target;
    ScratchFolder m_files;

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
        QVERIFY(UserFiles::writeShortcutFile(UserFiles::groupOfOne("Mine", "zqold", "old words")));
        QVERIFY(QDir().mkpath(backupFolder()));
        QVERIFY(UserFiles::writeShortcutFile(
            UserFiles::groupOfOne("Backup", "zqrest", "restored words"), backupShortcutFile()));
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        // Manual, the local folder, and only the shortcuts: the general and storages boxes are unticked.
        QVERIFY2(showBackupPane(), qPrintable(focusedWindowName()));
        QVERIFY(keys({ "alt+m", "space", "alt+l", "space", "alt+g", "alt+c" }));
    }

    void cleanupTestCase() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.log())); }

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
};

TALLOWFEN_E2E_MAIN(RestoreE2ETest)
#include "tst_restore_e2e.moc"
