#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "GtkDragSource.h"
#include "TallowfenProcess.h"
#include "TrayPanel.h"
#include "UserFiles.h"
#include "platform/linux/PlistUserDefaults.h"
#include "ui/shell/CommandLine.h"
#include "ui/shell/MKMainController.h"
#include "ui/statusitem/StatusItemControl.h"

#include <QAccessible>

// The status item of the running program: a window of its own on a desktop
// without a tray, an icon in the tray of a panel where there is one.
class StatusItemE2ETest : public QObject
{
    Q_OBJECT

    static QStringList visibleWindows(const QStringList &search)
    {
        const DesktopTools::Result found
            = DesktopTools::xdotool(QStringList { "search", "--onlyvisible" } + search);
        QStringList windows;
        for (const QByteArray &window : found.output.split('\n')) {
            if (!window.trimmed().isEmpty())
                windows << QString::fromLatin1(window.trimmed());
        }
        return windows;
    }

    static QStringList statusWindows()
    {
        return visibleWindows({ "--name", "^" + StatusItemControl::StatusWindowTitle + "$" });
    }

    static bool alertShown()
    {
        return !visibleWindows({ "--name", "^" + StatusItemControl::DropAlertTitle + "$" }).isEmpty();
    }

    static bool mainWindowShown() { return !visibleWindows({ "--name", "^Tallowfen$" }).isEmpty(); }

    // The program's windows that are shown and hold the point: the menu it pops up there, for one.
    static QStringList programWindowsAt(const QPoint &point)
    {
        QStringList found;
        for (const QString &window : visibleWindows({ "--class", "tallowfen" })) {
            if (TrayPanel::windowGeometry(window).contains(point))
                found << window;
        }
        return found;
    }

    static bool click(const QPoint &at, int button)
    {
        // Without --sync: it would wait for a move that never comes when the pointer is there already.
        return DesktopTools::xdotool({ "mousemove", QString::number(at.x()), QString::number(at.y()), "sleep",
                                         "0.2", "click", QString::number(button) })
            .ok();
    }

private slots:
    void initTestCase()
    {
        // A shortcut file of its own and a program past its first run: no window comes up by itself.
        auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Letters", 0, {}));
        group->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";hi", QStringLiteral("Hi"))));
        QVERIFY(UserFiles::writeShortcutFile(group));
        PlistUserDefaults defaults;
        QVERIFY(defaults.setValue(MKMainController::AppVersionNoKey, QStringLiteral("0"))
            && defaults.synchronize());
    }

    void withoutATrayTheStatusWindowTakesTheClicks()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        QStringList windows;
        QVERIFY2(DesktopTools::waitFor([&] { return !(windows = statusWindows()).isEmpty(); }),
            qPrintable(program.log()));
        const QRect item = TrayPanel::windowGeometry(windows.first());
        const QStringList screen = QString::fromLatin1(DesktopTools::xdotool({ "getdisplaygeometry" }).output)
                                       .split(' ', Qt::SkipEmptyParts);
        QCOMPARE(item.right() + 1, screen.value(0).toInt());
        QCOMPARE(item.top(), 0);
        QVERIFY(!mainWindowShown());

        // The icon lies one pixel below the window's top, 20 by 20.
        const QPoint icon = item.topLeft() + QPoint(10, 11);
        QVERIFY(click(icon, 1));
        QVERIFY2(DesktopTools::waitFor([&] { return !programWindowsAt(icon + QPoint(0, 20)).isEmpty(); }),
            "no menu came up under the pointer");
        QVERIFY(DesktopTools::xdotool({ "key", "Escape" }).ok());
        QVERIFY(!mainWindowShown());

        QVERIFY(click(icon, 3));
        QVERIFY(DesktopTools::waitFor(&mainWindowShown));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    // A real drag from another program: the two talk XDND. The status window lies in the band of the
    // screen-edge clips list, and the drag rests there before the drop: after the first row has added a
    // clip, that list must stay shut while the button is held, or it opens over the window and takes
    // the drop.
    void textDraggedFromAGtkWindowOntoTheStatusWindow_data()
    {
        QTest::addColumn<GtkDragSource::Offers>("offers");
        QTest::addColumn<QString>("clip"); // empty: the drop is refused
        QTest::newRow("styled text") << GtkDragSource::Offers { { "text/html", "<p><b>Dropped</b> text</p>" },
            { "text/plain", "Dropped text" } }
                                     << "Dropped text";
        QTest::newRow("a file name") << GtkDragSource::Offers {
            { "text/uri-list", "file:///tmp/notes.txt\r\n" }, { "text/plain", "/tmp/notes.txt" }
        } << "/tmp/notes.txt";
        QTest::newRow("plain text alone")
            << GtkDragSource::Offers { { "text/plain", "Plain words" } } << QString();
    }

    void textDraggedFromAGtkWindowOntoTheStatusWindow()
    {
        QFETCH(GtkDragSource::Offers, offers);
        QFETCH(QString, clip);
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        QStringList windows;
        QVERIFY(DesktopTools::waitFor([&] { return !(windows = statusWindows()).isEmpty(); }));
        const QStringList before = ClipHistory::textsOnDisk();
        GtkDragSource source;
        QVERIFY2(source.start(offers), qPrintable(source.error()));

        QVERIFY(source.dragTo(TrayPanel::windowGeometry(windows.first()).topLeft() + QPoint(10, 11)));
        const QString result = source.waitForResult();
        if (clip.isEmpty()) {
            QVERIFY2(result.startsWith("failed"), qPrintable(result));
            QVERIFY(source.fetchedTypes().isEmpty());
            QVERIFY(!alertShown());
            QCOMPARE(ClipHistory::textsOnDisk(), before);
        } else {
            QCOMPARE(result, GtkDragSource::Dropped);
            // The type that matched is read, and once: each read asks the other program again.
            QCOMPARE(source.fetchedTypes().count(offers.first().first), 1);
            QVERIFY2(DesktopTools::waitFor(&alertShown), "no alert said the clip was added");
            QVERIFY2(DesktopTools::waitFor([&] { return ClipHistory::textsOnDisk().value(0) == clip; }),
                qPrintable(ClipHistory::textsOnDisk().join('|')));
            QCOMPARE(ClipHistory::textsOnDisk().size(), before.size() + 1);
        }
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    // The status window never takes the focus, so the keyboard cannot reach it: a screen reader finds the
    // icon while it reviews the screen and presses it, and the menu that comes takes the keys.
    void aScreenReaderPressesTheIconAndTheMenuTakesTheKeyboard()
    {
        E2ESession::exportAccessibility();
        // Qt programs export their interfaces only where the desktop asks, as it does for a screen reader.
        QVERIFY(E2ESession::enableAccessibilityBus());
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        QVERIFY(DesktopTools::waitFor([] { return !statusWindows().isEmpty(); }));
        const QPoint pointer(600, 500);
        QVERIFY(
            DesktopTools::xdotool({ "mousemove", QString::number(pointer.x()), QString::number(pointer.y()) })
                .ok());
        QVERIFY2(DesktopTools::waitFor([] {
            return DesktopTools::doAccessibleAction(
                "Tallowfen", "push button", "Tallowfen", QAccessibleActionInterface::pressAction());
        }),
            "the icon was not found on the accessibility bus");
        QVERIFY2(DesktopTools::waitFor([&] { return !programWindowsAt(pointer + QPoint(5, 5)).isEmpty(); }),
            "no menu came up");
        // The last entry is Quit.
        QVERIFY(TrayPanel::keys({ "Up", "Return" }));
        QVERIFY2(DesktopTools::waitFor([&] { return !program.isRunning(); }), "the menu took no keys");
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    // A panel started after the program (as at login) announces its tray, and the icon moves in.
    void aTrayStartedLaterTakesTheIcon()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        QVERIFY2(DesktopTools::waitFor([] { return !statusWindows().isEmpty(); }), qPrintable(program.log()));
        TrayPanel panel;
        QVERIFY2(panel.start(), "trayer did not come up");
        QVERIFY2(panel.clickTrayIcon(), qPrintable(program.log()));
        QVERIFY(DesktopTools::waitFor([] { return statusWindows().isEmpty(); }));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    void withATray_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("docked");
        QTest::newRow("the icon docks") << QStringList() << true;
        QTest::newRow("the window is kept")
            << QStringList { "--" + CommandLine::StatusWindowOption } << false;
    }

    void withATray()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, docked);
        TrayPanel panel;
        QVERIFY2(panel.start(), "trayer did not come up");
        TallowfenProcess program;
        QVERIFY2(program.start({}, arguments), qPrintable(program.error()));
        if (docked) {
            // The icon is found in the panel and answers a click.
            QVERIFY2(panel.clickTrayIcon(), qPrintable(program.log()));
            QVERIFY(statusWindows().isEmpty());
        } else {
            QVERIFY(DesktopTools::waitFor([] { return !statusWindows().isEmpty(); }));
        }
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(StatusItemE2ETest)
#include "tst_statusitem_e2e.moc"
