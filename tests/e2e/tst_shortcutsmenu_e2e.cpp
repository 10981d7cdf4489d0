#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "controllers/MKMainController.h"
#include "platform/linux/PlistUserDefaults.h"

#include <QDate>
#include <QProcess>

// The status menu of the running program, opened from its icon in a tray and used with the keyboard.
class ShortcutsMenuE2ETest : public QObject
{
    Q_OBJECT

    // A desktop panel with a notification area, where the program puts its icon; at the bottom right, away
    // from the windows that open at the top left.
    QProcess m_tray;
    QRect m_trayArea;

    static QRect windowGeometry(const QString &window)
    {
        const DesktopTools::Result shell = DesktopTools::xdotool({ "getwindowgeometry", "--shell", window });
        QMap<QString, int> values;
        for (const QByteArray &line : shell.output.split('\n')) {
            const QList<QByteArray> pair = line.split('=');
            if (pair.size() == 2)
                values.insert(QString::fromLatin1(pair.at(0)), pair.at(1).toInt());
        }
        return QRect(values.value("X"), values.value("Y"), values.value("WIDTH"), values.value("HEIGHT"));
    }

    // The program's icon: its window that the panel holds.
    QRect trayIcon() const
    {
        const DesktopTools::Result windows
            = DesktopTools::xdotool({ "search", "--onlyvisible", "--class", "tallowfen" });
        for (const QByteArray &window : windows.output.trimmed().split('\n')) {
            const QRect geometry = windowGeometry(QString::fromLatin1(window));
            if (!geometry.isEmpty() && m_trayArea.contains(geometry))
                return geometry;
        }
        return {};
    }

    bool clickTrayIcon()
    {
        QRect icon;
        if (!DesktopTools::waitFor([&] { return !(icon = trayIcon()).isEmpty(); }))
            return false;
        // Without --sync: it would wait for a move that never comes when the pointer is there already.
        const QPoint at = icon.center();
        return DesktopTools::xdotool(
            { "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep", "0.2", "click", "1" })
            .ok();
    }

    static bool keys(const QStringList &names)
    {
        return DesktopTools::xdotool(QStringList { "key", "--delay", "150" } + names).ok();
    }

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
        m_tray.start(QStringLiteral("trayer"),
            { "--edge", "bottom", "--align", "right", "--widthtype", "pixel", "--width", "120",
                "--heighttype", "pixel", "--height", "32", "--SetDockType", "false", "--SetPartialStrut",
                "false" });
        QVERIFY2(m_tray.waitForStarted(), "trayer is not installed");
        QString window;
        QVERIFY(DesktopTools::waitFor([&] {
            window = QString::fromLatin1(
                DesktopTools::xdotool({ "search", "--onlyvisible", "--class", "trayer" }).output.trimmed());
            return !window.isEmpty();
        }));
        m_trayArea = windowGeometry(window.split('\n').first());
        QVERIFY(!m_trayArea.isEmpty());
    }

    void cleanup()
    {
        m_tray.terminate();
        m_tray.waitForFinished(3000);
    }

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

        QVERIFY(clickTrayIcon());
        // Shortcuts, its first item, past "Manager..." and the import to the group, then its second shortcut.
        QVERIFY(keys({ "Down", "Right", "Down", "Right", "Down", "Return" }));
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
        QVERIFY(keys({ "ctrl+a" }));

        // The selection becomes a new shortcut, shown with its abbreviation field focused.
        QVERIFY(keys({ "ctrl+alt+t" }));
        QVERIFY(DesktopTools::waitFor([] {
            return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed()
                == "Tallowfen";
        }));
        // The field takes the focus a moment after the window shows.
        QTest::qWait(MKMainController::PasteFromClipboardDelayMs + 1000);
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "60", "a b" }).ok());
        QVERIFY(keys({ "ctrl+a", "ctrl+c" }));
        QVERIFY2(DesktopTools::waitFor([] { return DesktopTools::readClipboard().output == "ab"; }),
            DesktopTools::readClipboard().output.constData());
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(ShortcutsMenuE2ETest)
#include "tst_shortcutsmenu_e2e.moc"
