/*
 * Tests the popup row controller directly: how buttons and the row are placed, which pointer and
 * key events close a shown row, how items follow the available actions and the selection, and that
 * the settings preview stays inert. A shown row lives in the shared TransparentWindow, and
 * Menu::shownMenu returns the row currently shown, or null once it has closed. Each test gets
 * fresh fakes; open() sets the actions and the pointer before asking for a menu over an editable
 * field with "word" selected.
 */
#include "SelectionPopupFakes.h"
#include "TestMain.h"
#include "engine/IOSMenuButton.h"
#include "engine/IOSTextMenuViewController.h"
#include "engine/TransparentWindow.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

using Menu = IOSTextMenuViewController;

namespace {
// Collects item titles in order, so lists can be compared with QCOMPARE.
QStringList titles(const QList<IOSMenuItem> &items)
{
    QStringList result;
    for (const IOSMenuItem &item : items)
        result << item.title;
    return result;
}

// The whole value is selected; editable sets whether the value attribute is settable, which
// decides whether Cut is offered.
FakeAccessibleElement::Ref selectedField(const QString &value, bool editable)
{
    auto field = FakeAccessibleElement::make(Accessibility::TextFieldRole);
    field->setText(value, { { 0, int(value.size()) } });
    field->setSettable(Accessibility::ValueAttribute, editable);
    return field;
}
} // namespace

class IOSTextMenuViewControllerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<SelectionPopupFakes> m_fakes;

    // Opens the popup for a selected "word" with the pointer at the point (desktop pixels).
    Menu *open(const QPoint &pointer, const QList<int> &actions = { 0 })
    {
        // Settles before reading shownMenu so the row is built; returns null when nothing was
        // shown.
        IOSMenuSettingsHolder::commonHolder().setActionsAvailable(actions);
        m_fakes->workspace->setPointerPosition(pointer);
        Menu::menuForElement(selectedField("word", true));
        SelectionPopupFakes::settle();
        return Menu::shownMenu();
    }

    // Geometry of the shared window holding the row.
    QRect rowGeometry() const { return TransparentWindow::commonWindow().geometry(); }

private slots:
    void init() { m_fakes = std::make_unique<SelectionPopupFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void buttonsLieOnePointApart()
    {
        // Widths 40, 50 and 60 give x = 0, 41 (40 + 1) and 92 (41 + 50 + 1); the total span is
        // 153.
        const QList<QRectF> frames = Menu::buttonFrames({ { 40, 20 }, { 50, 20 }, { 60, 20 } });
        QCOMPARE(frames, QList<QRectF>({ { 0, 0, 40, 20 }, { 41, 0, 50, 20 }, { 92, 0, 60, 20 } }));
        QCOMPARE(frames.last().right() + 1, 153.0);
    }

    void frameIsClampedToTheScreen_data()
    {
        QTest::addColumn<QRectF>("wanted");
        QTest::addColumn<QRectF>("placed");
        // A screen of 1000 x 700, rows of 100 x 28 centred on the pointer.
        QTest::newRow("inside") << QRectF(450, 314, 100, 28) << QRectF(450, 314, 100, 28);
        // A pointer 10 from the left gives x = 10 - 50 = -40, pulled to 0; on the right, 940 + 100
        // passes 1000, so x becomes 900.
        QTest::newRow("10 from the left edge") << QRectF(-40, 314, 100, 28) << QRectF(0, 314, 100, 28);
        QTest::newRow("10 from the right edge") << QRectF(940, 314, 100, 28) << QRectF(900, 314, 100, 28);
        // A frame from 704 to 732 passes the 700 edge and is moved to 672, so that it ends exactly
        // at 700.
        QTest::newRow("near the top") << QRectF(450, 704, 100, 28) << QRectF(450, 672, 100, 28);
    }

    void frameIsClampedToTheScreen()
    {
        QFETCH(QRectF, wanted);
        QFETCH(QRectF, placed);
        QCOMPARE(Menu::adjustFrame(wanted, { 0, 0, 1000, 700 }), placed);
    }

    void rowOpensAboveThePointer()
    {
        Menu *menu = open({ 400, 300 });
        QVERIFY(menu);
        // With an editable selection and no clipboard text in fresh fakes, action 0 gives Copy and
        // Cut.
        QCOMPARE(titles(menu->menuItems()), QStringList({ "Copy", "Cut" }));
        QVERIFY(TransparentWindow::commonWindow().isVisible());
        QCOMPARE(TransparentWindow::commonWindow().windowTitle(), TransparentWindow::Title);
        const int height = int(IOSMenuSettingsHolder::buttonSizeForType(0, {}).height());
        // The row's bottom edge lies half a button height, with integer division, above the
        // pointer's y of 300.
        QCOMPARE(rowGeometry().bottom() + 1, 300 - height / 2);
        QVERIFY(qAbs(rowGeometry().center().x() - 400) <= 1);
        // Showing without activation and buttons that take no focus leave keyboard focus where it
        // was.
        QVERIFY(TransparentWindow::commonWindow().testAttribute(Qt::WA_ShowWithoutActivating));
        for (IOSMenuButton *button : TransparentWindow::commonWindow().findChildren<IOSMenuButton *>())
            QCOMPARE(button->focusPolicy(), Qt::NoFocus);
    }

    void movingAwayCloses_data()
    {
        QTest::addColumn<QPoint>("offset"); // from the opening point, desktop pixels (y down)
        QTest::addColumn<bool>("stays");
        // The closing limit below the opening point lies between 25 and 26 pixels; moving over the
        // row keeps it, while moving far above or more than half the width aside closes it.
        QTest::newRow("25 below") << QPoint(0, 25) << true;
        QTest::newRow("26 below") << QPoint(0, 26) << false;
        QTest::newRow("over the row") << QPoint(0, -20) << true;
        QTest::newRow("far above") << QPoint(0, -200) << false;
        QTest::newRow("beyond half the width") << QPoint(200, 0) << false;
    }

    void movingAwayCloses()
    {
        QFETCH(QPoint, offset);
        QFETCH(bool, stays);
        QVERIFY(open({ 400, 300 }));
        m_fakes->monitor->movePointer(QPoint(400, 300) + offset);
        SelectionPopupFakes::settle();
        QCOMPARE(Menu::shownMenu() != nullptr, stays);
        QCOMPARE(TransparentWindow::commonWindow().isVisible(), stays);
    }

    void eventsElsewhereClose_data()
    {
        QTest::addColumn<int>("kind"); // -1: a key
        QTest::addColumn<MouseButton>("button");
        QTest::addColumn<bool>("ownWindow");
        QTest::addColumn<bool>("stays");
        // A key, a scroll, a right click, a drag and a left press elsewhere all close the row; a
        // left release, which ends the selection, and a press on the row itself keep it.
        QTest::newRow("key") << -1 << MouseButton::Left << false << false;
        QTest::newRow("scroll") << int(PointerEvent::Scroll) << MouseButton::Other << false << false;
        QTest::newRow("right click") << int(PointerEvent::Press) << MouseButton::Right << false << false;
        QTest::newRow("drag") << int(PointerEvent::Drag) << MouseButton::Left << false << false;
        QTest::newRow("left press") << int(PointerEvent::Press) << MouseButton::Left << false << false;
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
        if (kind < 0)
            m_fakes->monitor->typeText("a");
        else
            m_fakes->monitor->sendPointer({ PointerEvent::Kind(kind), button, { 400, 300 }, ownWindow });
        SelectionPopupFakes::settle();
        QCOMPARE(Menu::shownMenu() != nullptr, stays);
    }

    void buttonPressClosesTheRow()
    {
        QVERIFY(open({ 400, 300 }));
        // Buttons follow the item order, so the first one is Copy.
        IOSMenuButton *copy = TransparentWindow::commonWindow().findChildren<IOSMenuButton *>().value(0);
        QVERIFY(copy);
        QCOMPARE(copy->accessibleName(), "Copy");
        QTest::mouseClick(copy, Qt::LeftButton);
        SelectionPopupFakes::settle();
        QVERIFY(!Menu::shownMenu());
        QVERIFY(!TransparentWindow::commonWindow().isVisible());
    }

    // Items may share a title (a user's script named "Copy"): a button runs its own item.
    void buttonRunsItsOwnItemWhenTitlesRepeat()
    {
        QStringList ran;
        // Two items with the same title: clicking the second button must run only the second
        // action, and the row closes.
        auto *menu = new Menu(false);
        menu->showMenuWithItems({ { "Copy", [&](IOSMenuButton *) { ran << "first"; } },
            { "Copy", [&](IOSMenuButton *) { ran << "second"; } } });
        QCOMPARE(Menu::shownMenu(), menu);
        const QList<IOSMenuButton *> buttons = menu->view()->findChildren<IOSMenuButton *>();
        QCOMPARE(buttons.size(), 2);
        QTest::mouseClick(buttons.at(1), Qt::LeftButton);
        SelectionPopupFakes::settle();
        QCOMPARE(ran, QStringList { "second" });
        QVERIFY(!Menu::shownMenu());
    }

    void sizeTypes_data()
    {
        QTest::addColumn<int>("sizeType");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("pointSize");
        // Size type 1 gives a 28-high row with a 14-point font, and type 2 gives 34 and 17; the
        // font is bold in both.
        QTest::newRow("1") << 1 << 28 << 14;
        QTest::newRow("2") << 2 << 34 << 17;
    }

    void sizeTypes()
    {
        QFETCH(int, sizeType);
        QFETCH(int, height);
        QFETCH(int, pointSize);
        IOSMenuSettingsHolder::commonHolder().setButtonSizeType(sizeType);
        QVERIFY(open({ 400, 300 }));
        QCOMPARE(rowGeometry().height(), height);
        QCOMPARE(IOSMenuButton::defaultAttributes().font.pointSize(), pointSize);
        QVERIFY(IOSMenuButton::defaultAttributes().font.bold());
    }

    void itemsFollowTheActionsAndTheSelection_data()
    {
        QTest::addColumn<QList<int>>("actions");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("clipboardText");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("read-only text")
            << QList<int> { 0 } << "word" << false << true << QStringList { "Copy", "Paste" };
        QTest::newRow("editable text")
            << QList<int> { 0 } << "word" << true << false << QStringList { "Copy", "Cut" };
        QTest::newRow("script first")
            << QList<int> { 4, 0 } << "word" << false << false << QStringList { "Script", "Copy" };
        QTest::newRow("every action")
            << QList<int> { 1, 2, 3, 5, 6, 7, 9 } << "word" << false << false
            << QStringList { "Speak", "Shortcut", "Note", "Tweet", "Facebook", "Reminder" };
        QTest::newRow("hold without text")
            << QList<int> { 0, 1, 4 } << "" << false << true << QStringList { "Paste", "Script" };
    }

    void itemsFollowTheActionsAndTheSelection()
    {
        QFETCH(QList<int>, actions);
        QFETCH(QString, selected);
        QFETCH(bool, editable);
        QFETCH(bool, clipboardText);
        QFETCH(QStringList, titles);
        // Fresh fakes hold no clipboard text, so Paste appears only in the rows that set it here.
        if (clipboardText)
            m_fakes->pasteboard->setForeignContents(PasteboardContents::plainText("held"));
        IOSMenuSettingsHolder::commonHolder().setActionsAvailable(actions);
        Menu::menuForElement(selected.isEmpty() ? nullptr : selectedField(selected, editable));
        SelectionPopupFakes::settle();
        QVERIFY(Menu::shownMenu());
        QCOMPARE(::titles(Menu::shownMenu()->menuItems()), titles);
        // The sharing string carries the selection only when action 5 is among the actions, and is
        // empty otherwise.
        QCOMPARE(Menu::shownMenu()->sharingString(), actions.contains(5) ? selected : QString());
    }

    void noItemsNoRow()
    {
        IOSMenuSettingsHolder::commonHolder().setActionsAvailable({ 0, 1 });
        // A QPointer, so a row created and then dropped for having no items reads as null after
        // settle.
        QPointer<Menu> menu = Menu::menuForLeftMouseHold();
        SelectionPopupFakes::settle();
        QVERIFY(!menu);
        QVERIFY(!TransparentWindow::commonWindow().isVisible());
    }

    void switchedOffShowsNothing()
    {
        // True switches the popup off, so open() returns null and the window stays hidden.
        IOSMenuSettingsHolder::commonHolder().setIsMenuActive(true);
        QVERIFY(!open({ 400, 300 }));
        QVERIFY(!TransparentWindow::commonWindow().isVisible());
    }

    void previewIsInert()
    {
        m_fakes->pasteboard->setForeignContents(PasteboardContents::plainText("held"));
        // The preview is owned by the test through the unique_ptr and never becomes the shown
        // menu.
        std::unique_ptr<Menu> preview = Menu::menuForSimulationAtPoint({ 100, 100 });
        SelectionPopupFakes::settle();
        QCOMPARE(titles(preview->menuItems()), QStringList({ "Copy", "Paste" }));
        QCOMPARE(preview->text(), Menu::PreviewText);
        IOSMenuButton *copy = preview->view()->findChildren<IOSMenuButton *>().value(0);
        QVERIFY(copy);
        // Neither a button click nor a key closes the preview or removes its buttons; it stays
        // hidden with both buttons in place.
        QTest::mouseClick(copy, Qt::LeftButton);
        m_fakes->monitor->typeText("a");
        SelectionPopupFakes::settle();
        QVERIFY(preview->isHidden());
        QVERIFY(!Menu::shownMenu());
        QCOMPARE(preview->view()->findChildren<IOSMenuButton *>().size(), 2);
    }
};

TALLOWFEN_TEST_MAIN(IOSTextMenuViewControllerTest)
#include "tst_iostextmenuviewcontroller.moc"
