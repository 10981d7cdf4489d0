/*
 * Drives a StatusItemControl through fakes to check its menu entries, its length and clip-count
 * text, how it shows as a window or in a tray, how it answers mouse clicks and assistive
 * technology, and how it takes dragged data. Each test gets a fresh AppFakes set, built in init
 * and torn down in cleanup, so tray availability, alerts and settings start over every time. Most
 * tests call showAsWindow, which shows the item and installs the drop handler. While the fake tray
 * is unavailable the item is a frameless top-level window; making the tray available moves the
 * icon into a QSystemTrayIcon child. Each data-driven test pairs a _data function of rows with a
 * test that fetches those columns.
 */
#include "AppFakes.h"
#include "ClipHistory.h"
#include "Controls.h"
#include "TestMain.h"
#include "model/HistoryClips.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeSystemTray.h"
#include "ui/statusitem/PerchStatusItem.h"
#include "ui/statusitem/PerchStatusItemDropView.h"
#include "ui/statusitem/StatusItemControl.h"
#include "ui/statusitem/StatusView.h"

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <cmath>

using MimeEntries = QList<std::pair<QString, QByteArray>>;

// Each private slot is a test that QtTest runs in turn, with init before it and cleanup after it.
class StatusItemControlTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    // Entries are found by object name among the menu's descendants, so a name the menu does not
    // carry gives null.
    static QAction *entry(const StatusItemControl &item, const QString &name)
    {
        return item.menu()->findChild<QAction *>(name);
    }

    // The icon in the tray; null while there is none.
    static QSystemTrayIcon *trayIcon(const StatusItemControl &item)
    {
        // The search covers only the item's own children, so only a tray icon the item parents is
        // found.
        return item.findChild<QSystemTrayIcon *>("trayIcon");
    }

    // The drop target over the status window.
    static PerchStatusItemDropView *dropView(const StatusItemControl &item)
    {
        return Controls::named<PerchStatusItemDropView>(item.parentView(), "statusDropView");
    }

    // The item as the desktop shows it (a window while the fake tray is away), with the drop handler
    // the main window installs.
    static void showAsWindow(StatusItemControl &item)
    {
        item.show();
        item.perchItem().setDropHandler(&StatusItemControl::alertDropResult);
    }

    // The width expected for a count is the text's width in the count font, rounded up to whole
    // pixels, plus CountMargin. For example, text measuring 25.3 pixels gives 26 + CountMargin.
    static int countedLength(const QString &count)
    {
        const QFontMetricsF metrics(StatusItemControl::countFont());
        return int(std::ceil(metrics.size(Qt::TextSingleLine, count).width()))
            + StatusItemControl::CountMargin;
    }

private slots:
    // A new AppFakes per test; resetting it in cleanup destroys the old fakes before the next test
    // builds its own.
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void openAndAboutAskTheWindow()
    {
        StatusItemControl item;
        QSignalSpy window(&item, &StatusItemControl::windowRequested);
        QSignalSpy about(&item, &StatusItemControl::aboutRequested);
        QSignalSpy suggestions(&item, &StatusItemControl::suggestionsRequested);
        // Open must raise windowRequested alone; About is checked to stay silent until its own
        // entry fires.
        entry(item, StatusItemControl::OpenEntry)->trigger();
        QCOMPARE(window.size(), 1);
        QCOMPARE(about.size(), 0);
        entry(item, StatusItemControl::AboutEntry)->trigger();
        QCOMPARE(about.size(), 1);
        QCOMPARE(suggestions.size(), 0);
        QAction *suggest = entry(item, StatusItemControl::SuggestionsEntry);
        QCOMPARE(suggest->text(), QString("Suggestions and Bug Reports..."));
        suggest->trigger();
        QCOMPARE(suggestions.size(), 1);
        QCOMPARE(window.size(), 1);
        // It stands just before About.
        const QList<QAction *> entries = item.menu()->actions();
        QCOMPARE(entries.indexOf(suggest) + 1, entries.indexOf(entry(item, StatusItemControl::AboutEntry)));
        QVERIFY(entry(item, StatusItemControl::QuitEntry));
    }

    void scriptsSubmenuIsEmptiedAndAskedForWhenItOpens()
    {
        // The script flag is set to a known value before the item is built, because the holder is
        // reached through a static accessor shared by every test.
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(false);
        StatusItemControl item;
        QMenu *scripts = entry(item, StatusItemControl::ScriptsEntry)->menu();
        QList<QMenu *> asked;
        connect(&item, &StatusItemControl::scriptsMenuAboutToShow, this, [&asked](QMenu *menu) {
            asked << menu;
            QVERIFY(menu->actions().isEmpty());
        });
        // An action added beforehand must be gone when the handler runs, so the item empties the
        // submenu before it emits scriptsMenuAboutToShow; the handler also records that the signal
        // came once, with this submenu.
        scripts->addAction("left over");
        // The signal is emitted directly, without popping the menu up.
        emit scripts->aboutToShow();
        QCOMPARE(asked, QList<QMenu *> { scripts });
    }

    void theClipCountSizesTheItemAndShowsWhileAskedFor()
    {
        StatusItemControl item;
        QCOMPARE(item.length(), StatusItemControl::IconLength);
        // Without addClipTextView the count still widens the item, but clipCount stays empty.
        item.setClipCount("11");
        QCOMPARE(item.clipCount(), QString()); // not shown
        QVERIFY(item.length() > StatusItemControl::CountMargin);

        item.addClipTextView();
        item.setClipCount("123456");
        QCOMPARE(item.clipCount(), QString("123456"));
        // A six-digit count is wider than a one-digit one, so the length shrinks when the count
        // drops to "1".
        const int wide = item.length();
        item.setClipCount("1");
        QVERIFY(item.length() < wide);

        // Removing the text view returns both the shown count and the length to those of the bare
        // icon.
        item.removeClipTextView();
        QCOMPARE(item.clipCount(), QString());
        QCOMPARE(item.length(), StatusItemControl::IconLength);
    }

    void theIconSwapsToTheSwitchedOffPicture()
    {
        StatusItemControl item;
        const QPixmap off(StatusItemControl::OffStatusImageResource);
        QVERIFY(!off.isNull());
        QVERIFY(!item.statusImage().isNull());
        item.setStatusImage(off);
        // The pictures are compared as QImage, because QPixmap has no equality operator.
        QCOMPARE(item.statusImage().toImage(), off.toImage());
    }

    void theItemsLengthFollowsTheCount_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QStringList>("counts");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<int>("length");
        // 20 is the bare icon's length, the same value the test above reads as IconLength.
        QTest::newRow("at first") << true << QStringList() << false << 20;
        QTest::newRow("a count") << true << QStringList { "1234" } << false << countedLength("1234");
        // Even when the text view is not shown, the count sets the width, as the first length test
        // also checks.
        QTest::newRow("a count, not shown")
            << false << QStringList { "1234" } << false << countedLength("1234");
        QTest::newRow("the count removed") << true << QStringList { "1234" } << true << 20;
        // Emptying the count after "99" leaves the item 2 pixels wider than the bare icon's 20, so
        // clearing the count is not the same as removing the text view.
        QTest::newRow("all clips deleted") << true << QStringList { "99", "" } << false << 22;
    }

    void theItemsLengthFollowsTheCount()
    {
        QFETCH(bool, shown);
        QFETCH(QStringList, counts);
        QFETCH(bool, removed);
        QFETCH(int, length);
        StatusItemControl item;
        // The item is shown as a window so that the window's geometry can be checked against its
        // length.
        showAsWindow(item);
        if (shown)
            item.addClipTextView();
        for (const QString &count : counts)
            item.setClipCount(count);
        if (removed)
            item.removeClipTextView();
        QCOMPARE(item.length(), length);
        // The window's width follows length, and the window is pinned to the top-right corner of
        // the primary screen's available area.
        QCOMPARE(item.parentView()->width(), length);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(item.parentView()->geometry().right(), screen.right());
        QCOMPARE(item.parentView()->y(), screen.top());
        // The drop target covers the whole item, however wide.
        QCOMPARE(dropView(item)->geometry(), item.parentView()->rect());
    }

    void twoAddsMakeOneCountText()
    {
        StatusItemControl item;
        // The second add must not create a second label; findChildren below counts them.
        item.addClipTextView();
        item.addClipTextView();
        item.setClipCount("1234");
        const QList<QLabel *> texts = item.parentView()->findChildren<QLabel *>("clipTextView");
        QCOMPARE(texts.size(), 1);
        QCOMPARE(texts.first()->text(), QString("1234"));
        // The label sits at the fixed CountFrame, however long the count is.
        QCOMPARE(texts.first()->geometry(), StatusItemControl::CountFrame);
    }

    void withoutATrayTheItemIsAWindowThatNeverTakesTheFocus()
    {
        StatusItemControl item;
        showAsWindow(item);
        QWidget *window = item.parentView();
        QVERIFY(window->isVisible());
        QVERIFY(!trayIcon(item));
        QCOMPARE(window->windowTitle(), StatusItemControl::StatusWindowTitle);
        // Each flag is tested on its own, so other flags may be present, but none of these four
        // may be missing.
        for (Qt::WindowType flag :
            { Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint, Qt::WindowDoesNotAcceptFocus })
            QVERIFY(window->windowFlags().testFlag(flag));
        QVERIFY(window->testAttribute(Qt::WA_ShowWithoutActivating));
        // The icon view sits one pixel down inside the window, in a 20 by 20 frame.
        QCOMPARE(
            Controls::named<StatusView>(item.parentView(), "statusView")->geometry(), QRect(0, 1, 20, 20));
    }

    void clicksOnTheItem_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("window");
        QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers() << true << false;
        // Qt reports the macOS Command key as ControlModifier, so this row stands for a
        // Command-click; like a plain left click, it opens the menu.
        QTest::newRow("left with Command")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ControlModifier) << true << false;
        // A right click asks for the window and leaves the menu closed.
        QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers() << false << true;
    }

    // The clicks land on the drop target that lies over the icon and still reach the icon.
    void clicksOnTheItem()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, menu);
        QFETCH(bool, window);
        StatusItemControl item;
        showAsWindow(item);
        QSignalSpy windowRequests(&item, &StatusItemControl::windowRequested);
        QTest::mouseClick(dropView(item), button, modifiers, QPoint(10, 10));
        QCOMPARE(item.menu()->isVisible(), menu);
        QCOMPARE(windowRequests.size(), window ? 1 : 0);
        // The menu is closed so that it does not stay open into the next row.
        item.menu()->close();
    }

    // The window never takes the focus: a screen reader finds the icon and presses it, and the menu
    // takes the keyboard.
    void theIconIsAButtonForAssistiveTechnology()
    {
        StatusItemControl item;
        showAsWindow(item);
        QAccessibleInterface *icon = QAccessible::queryAccessibleInterface(
            Controls::named<StatusView>(item.parentView(), "statusView"));
        QVERIFY(icon && icon->actionInterface());
        QCOMPARE(icon->role(), QAccessible::Button);
        QCOMPARE(icon->text(QAccessible::Name), QString("Tallowfen"));
        const QString press = QAccessibleActionInterface::pressAction();
        // Exactly one action is offered, the standard press.
        QCOMPARE(icon->actionInterface()->actionNames(), QStringList { press });
        // Pressing through the accessibility interface opens the menu, as a left click does.
        icon->actionInterface()->doAction(press);
        QVERIFY(item.menu()->isVisible());
        item.menu()->close();
    }

    void everyViewOfTheStatusWindowHasAnAccessibleName()
    {
        StatusItemControl item;
        // The count text is added before the item is shown, so all three child views exist when
        // they are counted.
        item.addClipTextView();
        showAsWindow(item);
        QVERIFY(!item.parentView()->accessibleName().isEmpty());
        const QList<QWidget *> views = item.parentView()->findChildren<QWidget *>();
        QCOMPARE(views.size(), 3); // the icon, the count text and the drop target
        // QVERIFY2 reports the object name of any view that has no accessible name.
        for (const QWidget *view : views)
            QVERIFY2(!view->accessibleName().isEmpty(), qPrintable(view->objectName()));
    }

    void aTrayThatComesLaterTakesTheIcon()
    {
        StatusItemControl item;
        showAsWindow(item);
        QVERIFY(item.parentView()->isVisible());
        QVERIFY(!trayIcon(item));
        // The tray's arrival takes effect at once: the icon appears and the window hides before
        // the next check.
        m_fakes->tray->setAvailable(true);
        QVERIFY(trayIcon(item));
        QVERIFY(!item.parentView()->isVisible());
        // A tray that goes and another that comes leave the one icon where it is.
        m_fakes->tray->setAvailable(false);
        m_fakes->tray->setAvailable(true);
        QCOMPARE(item.findChildren<QSystemTrayIcon *>().size(), 1);
    }

    void aKeptWindowStaysWhereATrayExists()
    {
        // The tray is available before the item is built, yet setKeepsWindow keeps the item a
        // window.
        m_fakes->tray->setAvailable(true);
        StatusItemControl item;
        item.setKeepsWindow(true);
        showAsWindow(item);
        QVERIFY(item.parentView()->isVisible());
        QVERIFY(!trayIcon(item));
        m_fakes->tray->setAvailable(false);
        m_fakes->tray->setAvailable(true); // a tray that comes later takes no kept window either
        QVERIFY(item.parentView()->isVisible());
        QVERIFY(!trayIcon(item));
    }

    void inATrayTheCountIsOnTheIconAndInItsTooltip()
    {
        m_fakes->tray->setAvailable(true);
        StatusItemControl item;
        showAsWindow(item);
        QSystemTrayIcon *icon = trayIcon(item);
        QVERIFY(icon);
        // The plain icon is rendered at 64 pixels so that its picture can be compared before and
        // after the count.
        const QImage plain = icon->icon().pixmap(64).toImage();
        item.addClipTextView();
        item.setClipCount("1234");
        QCOMPARE(icon->toolTip(), QString("1234 characters"));
        // The count is drawn into the tray icon, so the icon's rendering differs from the plain
        // one.
        QVERIFY(icon->icon().pixmap(64).toImage() != plain);
        // In a tray the length still follows the count, as it does for the window.
        QCOMPARE(item.length(), countedLength("1234"));
        item.removeClipTextView();
        QCOMPARE(icon->toolTip(), StatusItemControl::PlainToolTip);
        QCOMPARE(icon->icon().pixmap(64).toImage(), plain);
    }

    void droppedText_data()
    {
        QTest::addColumn<MimeEntries>("entries");
        QTest::addColumn<bool>("clipsOn");
        QTest::addColumn<bool>("entered");
        QTest::addColumn<bool>("dropped");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QString>("alert");
        // HTML with a plain-text fallback. The HTML is taken as styled text, so the history
        // receives its text without the tags.
        const MimeEntries html = { { "text/html", "<p><b>Dropped</b> text</p>" }, { "text/plain", "plain" } };
        // The history lists newest first, so the dropped text comes before the older clip each run
        // adds.
        QTest::newRow("styled text") << html << true << true << true
                                     << QStringList { "Dropped text", "Older" }
                                     << StatusItemControl::ClipAddedText;
        QTest::newRow("styled text, clips off")
            << html << false << true << true << QStringList { "Older" } << StatusItemControl::ClipsOffText;
        // For a file drop, the history gets the plain-text path, not the file URL.
        QTest::newRow("file names") << MimeEntries { { "text/uri-list", "file:///tmp/notes.txt\r\n" },
            { "text/plain", "/tmp/notes.txt" } }
                                    << true << true << true << QStringList { "/tmp/notes.txt", "Older" }
                                    << StatusItemControl::ClipAddedText;
        // Plain text alone is refused as soon as it enters, so no drop is accepted and no alert is
        // raised.
        QTest::newRow("plain text alone") << MimeEntries { { "text/plain", "plain" } } << true << false
                                          << false << QStringList { "Older" } << QString();
        // RTF is accepted when it enters, but the drop is refused because it holds no text; no
        // alert is raised.
        QTest::newRow("RTF without text") << MimeEntries { { "text/rtf", "{\\rtf1 x}" } } << true << true
                                          << false << QStringList { "Older" } << QString();
    }

    void droppedText()
    {
        QFETCH(MimeEntries, entries);
        QFETCH(bool, clipsOn);
        QFETCH(bool, entered);
        QFETCH(bool, dropped);
        QFETCH(QStringList, history);
        QFETCH(QString, alert);
        // An older clip goes into the history first, so each row can show whether the drop added a
        // clip in front of it.
        QVERIFY(HistoryClips::addClip({ StyledText("Older"), {} }, {}));
        // setIsClipActive receives the negation of the row's clipsOn value, and it is set before
        // the item is built.
        IOSMenuSettingsHolder::commonHolder().setIsClipActive(!clipsOn);
        StatusItemControl item;
        showAsWindow(item);
        QMimeData data;
        for (const auto &[type, bytes] : entries)
            data.setData(type, bytes);

        PerchStatusItemDropView *target = dropView(item);
        // As in a real drag, the drag enters before the drop; the two events' acceptance is
        // checked separately.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &enter);
        QCOMPARE(enter.isAccepted(), entered);
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &drop);
        QCOMPARE(drop.isAccepted(), dropped);

        QCOMPARE(ClipHistory::texts(), history);
        const QList<Alert> &shown = m_fakes->alerts->shown();
        // A row with an empty alert expects no alert at all.
        QCOMPARE(shown.size(), alert.isEmpty() ? 0 : 1);
        if (!alert.isEmpty()) {
            QCOMPARE(shown.first().title, StatusItemControl::DropAlertTitle);
            QCOMPARE(shown.first().text, alert);
        }
    }
};

TALLOWFEN_TEST_MAIN(StatusItemControlTest)
#include "tst_statusitemcontrol.moc"
