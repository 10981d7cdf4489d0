/*
 * Tests the row of buttons that SelectionPopup shows over a selection: how buttons are laid out,
 * how the frame is kept on the screen, where the row opens relative to the pointer, and which
 * pointer moves, keys and clicks close it. init builds fresh fakes and then a fresh popup for each
 * test function, and cleanup destroys them in the reverse order. open() shows two items whose
 * actions add their own titles to m_ran, settles, and returns the menu that is then shown, so the
 * tests can read the menu, the window and m_ran.
 */
#include "SelectionPopupFakes.h"
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeInputMonitor.h"
#include "ui/popup/IOSTextMenuViewController.h"
#include "ui/popup/SelectionPopup.h"
#include "ui/popup/TransparentWindow.h"
#include "ui/widgets/IOSMenuButton.h"

using Menu = IOSTextMenuViewController;

class IOSTextMenuViewControllerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SelectionPopupFakes> m_fakes;
    std::unique_ptr<SelectionPopup> m_popup;
    QStringList m_ran; // the titles of the items run

    Menu *shownMenu() const { return m_popup->shownMenu(); }
    TransparentWindow &window() const { return m_popup->window(); }
    // The row is measured through the transparent window that holds it, in desktop pixels.
    QRect rowGeometry() const { return window().geometry(); }

    // Opens the popup with the pointer at the point (desktop pixels).
    Menu *open(const QPoint &pointer)
    {
        // Each item adds its own title to m_ran when run, so a test can see which button fired and
        // how many times.
        const auto item = [this](const QString &title) {
            return IOSMenuItem { title, [this, title] { m_ran << title; } };
        };
        m_popup->show(pointer, { item("Copy"), item("Cut") });
        // shownMenu() is read only after settling, and it is returned as it is, null if no menu
        // came up.
        SelectionPopupFakes::settle();
        return shownMenu();
    }

private slots:
    void init()
    {
        // Everything is rebuilt for each test function, so no shown row or pointer position
        // carries over from the one before.
        m_fakes = std::make_unique<SelectionPopupFakes>();
        m_popup = std::make_unique<SelectionPopup>();
        m_ran.clear();
    }
    void cleanup()
    {
        // The popup goes before the fakes, the reverse of the order in init.
        m_popup.reset();
        m_fakes.reset();
    }

    void buttonsLieOnePointApart()
    {
        const QList<QRectF> frames = IOSMenuButton::buttonFrames({ { 40, 20 }, { 50, 20 }, { 60, 20 } });
        // Widths 40, 50 and 60 with a 1-point gap give x = 0, then 0 + 40 + 1 = 41, then 41 + 50 +
        // 1 = 92.
        QCOMPARE(frames, QList<QRectF>({ { 0, 0, 40, 20 }, { 41, 0, 50, 20 }, { 92, 0, 60, 20 } }));
        // QRectF::right() is x + width, so the last frame ends at 92 + 60 = 152, and 152 + 1 =
        // 153.
        QCOMPARE(frames.last().right() + 1, 153.0);
    }

    void frameIsClampedToTheScreen_data()
    {
        QTest::addColumn<QRectF>("wanted");
        QTest::addColumn<QRectF>("placed");
        // A screen of 1000 x 700, rows of 100 x 28 centred on the pointer.
        QTest::newRow("inside") << QRectF(450, 314, 100, 28) << QRectF(450, 314, 100, 28);
        // A pointer at x 10 centres a 100-wide row at -40, which is pulled in to 0 without
        // changing the size.
        QTest::newRow("10 from the left edge") << QRectF(-40, 314, 100, 28) << QRectF(0, 314, 100, 28);
        // Here 940 + 100 passes 1000, so x becomes 1000 - 100 = 900.
        QTest::newRow("10 from the right edge") << QRectF(940, 314, 100, 28) << QRectF(900, 314, 100, 28);
        // Here 704 + 28 passes 700, so y becomes 700 - 28 = 672.
        QTest::newRow("near the top") << QRectF(450, 704, 100, 28) << QRectF(450, 672, 100, 28);
    }

    void frameIsClampedToTheScreen()
    {
        QFETCH(QRectF, wanted);
        QFETCH(QRectF, placed);
        // adjustFrame is static, so these rows need no popup to be shown.
        QCOMPARE(Menu::adjustFrame(wanted, { 0, 0, 1000, 700 }), placed);
    }

    void rowOpensAboveThePointer()
    {
        Menu *menu = open({ 400, 300 });
        QVERIFY(menu);
        QCOMPARE(IOSMenuItem::titles(menu->menuItems()), QStringList({ "Copy", "Cut" }));
        QVERIFY(window().isVisible());
        QCOMPARE(window().windowTitle(), TransparentWindow::Title);
        const int height = int(IOSMenuSettingsHolder::buttonSizeForType(0, {}).height());
        // QRect::bottom() is top + height - 1, so bottom() + 1 is the row's lower edge: for a
        // button height h it must equal 300 - h/2.
        QCOMPARE(rowGeometry().bottom() + 1, 300 - height / 2);
        // The centre may be 1 pixel off the pointer's x, which leaves room for integer rounding.
        QVERIFY(qAbs(rowGeometry().center().x() - 400) <= 1);
        // The row is shown without activating and none of its buttons take focus, so the row never
        // takes keyboard focus from the application that holds the selection.
        QVERIFY(window().testAttribute(Qt::WA_ShowWithoutActivating));
        for (IOSMenuButton *button : window().findChildren<IOSMenuButton *>())
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }

    void movingAwayCloses_data()
    {
        QTest::addColumn<QPoint>("offset"); // from the opening point, desktop pixels (y down)
        QTest::addColumn<bool>("stays");
        // 25 pixels below stays open and 26 closes, so the limit lies between these two rows.
        QTest::newRow("25 below") << QPoint(0, 25) << true;
        QTest::newRow("26 below") << QPoint(0, 26) << false;
        // Moving up to y 280 puts the pointer on the row that opened just above it, so the row
        // stays.
        QTest::newRow("over the row") << QPoint(0, -20) << true;
        QTest::newRow("far above") << QPoint(0, -200) << false;
        QTest::newRow("beyond half the width") << QPoint(200, 0) << false;
    }

    void movingAwayCloses()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, stays);
        QVERIFY(open({ 400, 300 }));
        // movePointer takes an absolute position, so the offset is added to the opening point.
        m_fakes->monitor->movePointer(QPoint(400, 300) + offset);
        SelectionPopupFakes::settle();
        // The menu and its window must agree on whether the row stayed.
        QCOMPARE(shownMenu() != nullptr, stays);
        QCOMPARE(window().isVisible(), stays);
    }

    // A row opened at the screen's left edge is moved right, beyond half its width from the pointer.
    void aRowMovedInsideTheScreenStaysWhileThePointerIsOverIt()
    {
        // At x 2 a centred row would start off the screen, so clamping moves its left edge to 0.
        QVERIFY(open({ 2, 300 }));
        const QRect row = rowGeometry();
        QCOMPARE(row.left(), 0);
        // Two pixels inside the row's right end the pointer is more than half the row's width from
        // where it opened, yet the row stays because the pointer is over it.
        m_fakes->monitor->movePointer({ row.right() - 2, row.center().y() });
        SelectionPopupFakes::settle();
        QVERIFY(shownMenu());
        // 30 pixels past the right end the pointer is neither over the row nor near the opening
        // point, so the row closes.
        m_fakes->monitor->movePointer({ row.right() + 30, row.center().y() });
        SelectionPopupFakes::settle();
        QVERIFY(!shownMenu());
    }

    void eventsElsewhereClose_data()
    {
        QTest::addColumn<int>("kind"); // -1: a key
        QTest::addColumn<MouseButton>("button");
        QTest::addColumn<bool>("ownWindow");
        QTest::addColumn<bool>("stays");
        QTest::newRow("key") << -1 << MouseButton::Left << false << false;
        QTest::newRow("scroll") << int(PointerEvent::Scroll) << MouseButton::Other << false << false;
        QTest::newRow("right click") << int(PointerEvent::Press) << MouseButton::Right << false << false;
        QTest::newRow("drag") << int(PointerEvent::Drag) << MouseButton::Left << false << false;
        QTest::newRow("left press") << int(PointerEvent::Press) << MouseButton::Left << false << false;
        // Of these rows, only a left release and a press on the row's own window leave it open.
        QTest::newRow("left release") << int(PointerEvent::Release) << MouseButton::Left << false << true;
        QTest::newRow("press on the row") << int(PointerEvent::Press) << MouseButton::Left << true << true;
    }

    void eventsElsewhereClose()
    {
        QFETCH(int, kind);
        QFETCH(MouseButton, button);
        QFETCH(bool, ownWindow);
        QFETCH(bool, stays);
        QVERIFY(open({ 400, 300 }));
        // A negative kind picks the key row; any other kind is cast back to PointerEvent::Kind and
        // sent at the opening point.
        if (kind < 0)
            m_fakes->monitor->typeText("a");
        else
            m_fakes->monitor->sendPointer({ PointerEvent::Kind(kind), button, { 400, 300 }, ownWindow });
        SelectionPopupFakes::settle();
        QCOMPARE(shownMenu() != nullptr, stays);
    }

    void buttonPressClosesTheRow()
    {
        QVERIFY(open({ 400, 300 }));
        // value(0) gives null instead of asserting when there is no button, and QVERIFY then
        // reports it.
        IOSMenuButton *copy = window().findChildren<IOSMenuButton *>().value(0);
        QVERIFY(copy);
        QCOMPARE(copy->accessibleName(), "Copy");
        // One click runs the Copy item once and closes both the menu and its window.
        QTest::mouseClick(copy, Qt::LeftButton);
        SelectionPopupFakes::settle();
        QCOMPARE(m_ran, QStringList { "Copy" });
        QVERIFY(!shownMenu());
        QVERIFY(!window().isVisible());
    }

    // A new popup takes the place of the one shown, whose buttons then do nothing.
    void newPopupReplacesTheShownOne()
    {
        // QPointer turns null once its object is deleted, so the checks below show that the first
        // menu and its row view were destroyed.
        QPointer<Menu> first = open({ 400, 300 });
        QVERIFY(first);
        QPointer<QWidget> firstRow = first->view();
        Menu *second = open({ 200, 300 });
        QVERIFY(second && second != first);
        QVERIFY(!first);
        QVERIFY(!firstRow);
        // The window now holds the second row, centred on the second pointer.
        QCOMPARE(window().row(), second->view());
        QVERIFY(qAbs(rowGeometry().center().x() - 200) <= 1);
    }

    // Items may share a title (a user's script named "Copy"): a button runs its own item.
    void buttonRunsItsOwnItemWhenTitlesRepeat()
    {
        QStringList ran;
        // Both items are titled Copy but do different things: only "second" may be recorded, so
        // each button is bound to its own item and not looked up by its title.
        m_popup->show(
            { 400, 300 }, { { "Copy", [&] { ran << "first"; } }, { "Copy", [&] { ran << "second"; } } });
        Menu *menu = shownMenu();
        QVERIFY(menu);
        const QList<IOSMenuButton *> buttons = menu->view()->findChildren<IOSMenuButton *>();
        QCOMPARE(buttons.size(), 2);
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        SelectionPopupFakes::settle();
        QCOMPARE(ran, QStringList { "second" });
        QVERIFY(!shownMenu());
    }

    void sizeTypes_data()
    {
        QTest::addColumn<int>("sizeType");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pointSize");
        // Type 1 gives 28-pixel rows with 14-point bold text, and type 2 gives 34 and 17.
        QTest::newRow("1") << 1 << 28 << 14;
        QTest::newRow("2") << 2 << 34 << 17;
    }

    void sizeTypes()
    {
        QFETCH(int, sizeType);
        QFETCH(int, height);
        QFETCH(int, pointSize);
        // The size type is set on the shared holder before the row opens, and the row's height is
        // then read from the opened row.
        IOSMenuSettingsHolder::commonHolder().setButtonSizeType(sizeType);
        QVERIFY(open({ 400, 300 }));
        QCOMPARE(rowGeometry().height(), height);
        QCOMPARE(IOSMenuButton::defaultAttributes().font.pointSize(), pointSize);
        QVERIFY(IOSMenuButton::defaultAttributes().font.bold());
    }
};

// Expands to main, which sets up temporary home folders and an application, then runs the test
// object so that warnings it did not announce fail the test.
TALLOWFEN_TEST_MAIN(IOSTextMenuViewControllerTest)
#include "tst_iostextmenuviewcontroller.moc"
