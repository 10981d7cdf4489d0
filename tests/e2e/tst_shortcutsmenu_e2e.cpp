#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "TrayPanel.h"
#include "UserFiles.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/NewShortcutFromClipboard.h"

#include <QDate>

// The status menu of the running program, opened from its icon in a tray and used with the keyboard.
class ShortcutsMenuE2ETest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TrayPanel> m_tray;

private slots:
    void initTestCase()
    {
        auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Letters", 0, {}));
        group->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";first", QStringLiteral("Unused"))));
        group->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";sent", QStringLiteral("Sent in %Y"))));
        QVERIFY(UserFiles::writeShortcutFile(group));
        // Past its first run, the program opens no window of its own that would take the clicks.
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
    }

    // A panel of its own for each program start, so no icon of an earlier start is left in it.
    void init()
    {
        m_tray = std::make_unique<TrayPanel>();
        QVERIFY2(m_tray->start(), "trayer is not installed");
    }

    void cleanup() { m_tray.reset(); }

    void pickedShortcutIsPastedExpanded_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::newRow("Qt") << TargetWindow::Toolkit::Qt;
        QTest::newRow("GTK") << TargetWindow::Toolkit::Gtk;
        QTest::newRow("Tk") << TargetWindow::Toolkit::Tk;
    }

    void pickedShortcutIsPastedExpanded()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));

        QVERIFY(m_tray->clickTrayIcon());
        // Shortcuts, its first item, past "Manager..." and the import to the group, then its second shortcut.
        QVERIFY(TrayPanel::keys({ "Down", "Right", "Down", "Right", "Down", "Return" }));
        const QString expected = QStringLiteral("Sent in %1").arg(QDate::currentDate().year());
        QVERIFY2(
            target.waitForLineText(expected, 10000), qPrintable(target.lineText() + '\n' + program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    void spaceTypedIntoTheAbbreviationIsRefused()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", "new expansion" }).ok());
        QVERIFY(target.waitForLineText("new expansion"));
        QVERIFY(TrayPanel::keys({ "ctrl+a" }));

        // The selection becomes a new shortcut, shown with its abbreviation field focused.
        QVERIFY(TrayPanel::keys({ "ctrl+alt+t" }));
        QVERIFY(DesktopTools::waitFor([] {
            return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed()
                == "Tallowfen";
        }));
        // The field takes the focus a moment after the window shows.
        QTest::qWait(NewShortcutFromClipboard::PasteFromClipboardDelayMs + 1000);
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "60", "a b" }).ok());
        QVERIFY(TrayPanel::keys({ "ctrl+a", "ctrl+c" }));
        QVERIFY2(DesktopTools::waitFor([] { return DesktopTools::readClipboard().output == "ab"; }),
            DesktopTools::readClipboard().output.constData());
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(ShortcutsMenuE2ETest)
#include "tst_shortcutsmenu_e2e.moc"
