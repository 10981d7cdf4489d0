#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "TrayPanel.h"
#include "UserFiles.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"

// Clips, notes and scripts picked from the running program's status menu with the keyboard, pasted
// into the window in front: a script's output.
class ClipMenusE2ETest : public QObject
{
    Q_OBJECT

    // The pointer rests at the middle of the screen's right edge, where the clips list opens.
    static bool restAtRightEdge()
    {
        const QList<QByteArray> size
            = DesktopTools::xdotool({ "getdisplaygeometry" }).output.trimmed().split(' ');
        if (size.size() != 2)
            return false;
        return DesktopTools::xdotool(
            { "mousemove", QString::number(size.at(0).toInt() - 1), QString::number(size.at(1).toInt() / 2) })
            .ok();
    }

private slots:
    void initTestCase()
    {
        UserFiles::writeNotes("Work", { { "greeting", "Kind regards, Ann" } });
        UserFiles::writeShellScripts({ { "stamp", "printf 'printed by a script'" } });
        QVERIFY(UserFiles::switchOnNotesAndScripts());
        // Past its first run, the program opens no window of its own that would take the keys.
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
    }

    void pickedItemIsPasted_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::addColumn<bool>("fromEdge");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        // Clips, past "Manager...", "Delete all", "Search..." and "Clips History", to the newest clip.
        const QStringList newestClip = { "Down", "Down", "Right", "Down", "Down", "Down", "Down", "Return" };
        QTest::newRow("newest clip, Qt") << TargetWindow::Toolkit::Qt << false << newestClip << "copied last";
        QTest::newRow("newest clip, GTK")
            << TargetWindow::Toolkit::Gtk << false << newestClip << "copied last";
        // The list at the right screen edge holds the clips alone, newest first.
        const QStringList edgeList = { "Down", "Return" };
        QTest::newRow("screen edge, GTK") << TargetWindow::Toolkit::Gtk << true << edgeList << "copied last";
        // Notes, past "Manager...", into the group "Work", its note.
        const QStringList note = { "Down", "Down", "Down", "Right", "Down", "Right", "Return" };
        QTest::newRow("note, Tk") << TargetWindow::Toolkit::Tk << false << note << "Kind regards, Ann";
        // Scripts, past "Manager...", into the type "Shell", its script.
        const QStringList script = { "Down", "Down", "Down", "Down", "Right", "Down", "Right", "Return" };
        QTest::newRow("script, GTK") << TargetWindow::Toolkit::Gtk << false << script
                                     << "printed by a script";
        QTest::newRow("script, Tk") << TargetWindow::Toolkit::Tk << false << script << "printed by a script";
    }

    void pickedItemIsPasted()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        QFETCH(bool, fromEdge);
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        TrayPanel tray;
        QVERIFY2(tray.start(), "trayer is not installed");
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));
        for (const QByteArray copy : { "copied first", "copied last" }) {
            QVERIFY(DesktopTools::writeClipboard(copy).ok());
            // The history takes a copy when it next looks at the clipboard.
            QTest::qWait(1500);
        }

        QVERIFY(fromEdge ? restAtRightEdge() : tray.clickTrayIcon());
        QTest::qWait(500);
        QVERIFY(TrayPanel::keys(keys));
        QVERIFY2(
            target.waitForLineText(expected, 10000), qPrintable(target.lineText() + '\n' + program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(ClipMenusE2ETest)
#include "tst_clipmenus_e2e.moc"
