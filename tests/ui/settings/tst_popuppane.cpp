/*
 * Tests the selection popup settings pane against the common menu settings holder and the fake
 * key-value store. It covers which action boxes are ticked and the order in which they are stored,
 * the on/off control, the look settings and the live preview. Each test builds its own pane on a
 * fresh fake engine, so a pane reads the holder's state as it stands when the pane is constructed.
 * The preview tests set the fake clipboard and the engine's popup actions before building the
 * pane, then wait for the preview buttons, which appear later through the event loop.
 */
#include "AppFakes.h"
#include "FakeEngine.h"
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakePasteboard.h"
#include "ui/settings/SelectionPopupPane.h"
#include "ui/widgets/ColorWell.h"
#include "ui/widgets/IOSMenuButton.h"
#include "ui/widgets/SegmentedControl.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QSlider>

class PopupPaneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Held in an optional, so each test gets a fresh engine built in place and cleanup drops it
    // before the fakes.
    std::optional<FakeEngine> m_engine;

    // The one common holder that the pane writes to; tests check it and preset it directly.
    static IOSMenuSettingsHolder &holder() { return IOSMenuSettingsHolder::commonHolder(); }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_engine.emplace();
    }
    void cleanup()
    {
        m_engine.reset();
        m_fakes.reset();
    }

    void tickedBoxesAreStoredInTheFixedOrder_data()
    {
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<QList<int>>("stored");
        // Each row gives the boxes ticked and the list the holder should end with. Ticking 7 and 1
        // stores 1 then 7, and ticking all eight stores 0, 3, 2, 1, 4, 5, 6, 7, a fixed order that
        // is not numeric.
        QTest::newRow("speak and reminders") << QList<int> { 7, 1 } << QList<int> { 1, 7 };
        QTest::newRow("all") << QList<int> { 0, 1, 2, 3, 4, 5, 6, 7 }
                             << QList<int> { 0, 3, 2, 1, 4, 5, 6, 7 };
        QTest::newRow("none") << QList<int> {} << QList<int> {};
    }

    void tickedBoxesAreStoredInTheFixedOrder()
    {
        QFETCH(QList<int>, ticked);
        QFETCH(QList<int>, stored);
        SelectionPopupPane pane(m_engine->engine);
        for (int action = 0; action < SelectionPopupPane::ActionCount; ++action)
            pane.actionBox(action)->setChecked(ticked.contains(action));
        // A click on a box stores them all; it is clicked twice to keep its state.
        pane.actionBox(0)->click();
        pane.actionBox(0)->click();
        QCOMPARE(holder().actionsAvailable(), stored);
        // The store holds the list as 64-bit integers, so the expected list is built the same way
        // for the QVariant comparison.
        QVariantList numbers;
        for (int action : stored)
            numbers << qint64(action);
        QCOMPARE(m_fakes->store->value(IOSMenuSettingsHolder::ActionsAvailableKey).toList(), numbers);
    }

    void storedNumbersTickOnlyTheirBoxes()
    {
        // Only box 2 may end up ticked: 9 ticks nothing, and every other box stays clear.
        holder().setActionsAvailable({ 2, 9 });
        SelectionPopupPane pane(m_engine->engine);
        for (int action = 0; action < SelectionPopupPane::ActionCount; ++action)
            QCOMPARE(pane.actionBox(action)->isChecked(), action == 2);
    }

    void theFirstSegmentSwitchesThePopupOn()
    {
        QVERIFY(holder().isMenuActive()); // off on a new installation
        SelectionPopupPane pane(m_engine->engine);
        auto *onOff = pane.findChild<SegmentedControl *>("menuIsActiveControl");
        // While the holder reports the popup active, the control starts on segment 1.
        QCOMPARE(onOff->selectedSegment(), 1);
        // Clicking segment 0 makes the holder inactive and stores false under IsActiveKey;
        // clicking segment 1 stores true again.
        QTest::mouseClick(onOff->segment(0), Qt::LeftButton);
        QVERIFY(!holder().isMenuActive());
        QCOMPARE(m_fakes->store->value(IOSMenuSettingsHolder::IsActiveKey), QVariant(false));
        QTest::mouseClick(onOff->segment(1), Qt::LeftButton);
        QCOMPARE(m_fakes->store->value(IOSMenuSettingsHolder::IsActiveKey), QVariant(true));
    }

    void lookIsStoredAndThePreviewMadeAgain()
    {
        SelectionPopupPane pane(m_engine->engine);
        auto *opacity = pane.findChild<QSlider *>("opacitySlider");
        // The slider shows the opacity fraction as a rounded percentage, so 0.5 shows as 50.
        QCOMPARE(opacity->value(), qRound(holder().opacity() * 100));
        const auto *previewArea = pane.findChild<QWidget *>("menuConfigurationView");
        // The preview is the preview area's direct child widget. A lambda fetches it anew each
        // time because it gets replaced.
        const auto preview = [previewArea] {
            return previewArea->findChild<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        };
        // A QPointer to the current preview turns null when that widget is deleted, which shows
        // the preview was rebuilt.
        QPointer<QWidget> old = preview();
        QVERIFY(old);

        // A slider value of 50 is stored as 0.5.
        opacity->setValue(50);
        QCOMPARE(holder().opacity(), 0.5f);
        QVERIFY(old.isNull());
        QVERIFY(preview());

        // Size segment 2 and a red colour are stored, and the earlier opacity of 0.5 survives
        // these other changes.
        QTest::mouseClick(pane.findChild<SegmentedControl *>("butonSizeControl")->segment(2), Qt::LeftButton);
        pane.findChild<ColorWell *>("buttonColorWell")->chooseColor(Qt::red);
        QCOMPARE(holder().buttonSizeType(), 2);
        QCOMPARE(holder().buttonColor(), QColor(Qt::red));
        QCOMPARE(holder().opacity(), 0.5f);
    }

    // The preview shows the buttons a selected sample text would get for the engine's actions, which do
    // nothing when pressed.
    void previewIsInert()
    {
        m_fakes->pasteboard->setForeignContents(PasteboardContents::plainText("held"));
        m_engine->selectionPopupActions = { 0 };
        SelectionPopupPane pane(m_engine->engine);
        pane.show();
        const auto *previewArea = pane.findChild<QWidget *>("menuConfigurationView");
        // QTRY is used because the preview's buttons arrive after construction. With text on the
        // clipboard and one engine action there are two buttons, Copy and Paste.
        QTRY_COMPARE(previewArea->findChildren<IOSMenuButton *>().size(), 2);
        const QList<IOSMenuButton *> buttons = previewArea->findChildren<IOSMenuButton *>();
        QCOMPARE(buttons.at(0)->accessibleName(), "Copy");
        QCOMPARE(buttons.at(1)->accessibleName(), "Paste");
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        // A short wait lets any queued reaction to the click run before the test checks that no
        // key was sent and that the preview still has its two buttons.
        QTest::qWait(1);
        QVERIFY(m_fakes->keys->presses().isEmpty());
        QCOMPARE(previewArea->findChildren<IOSMenuButton *>().size(), 2);
    }

    // The preview's buttons are made once the clipboard answered, after the pane is on the screen: they show
    // inside the preview's row, in the stored order, Paste only while the clipboard holds text.
    void thePreviewShowsItsButtons_data()
    {
        QTest::addColumn<bool>("clipboardHoldsText");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("text copied") << true << QStringList { "Copy", "Paste", "Speak" };
        QTest::newRow("nothing copied") << false << QStringList { "Copy", "Speak" };
    }

    void thePreviewShowsItsButtons()
    {
        QFETCH(bool, clipboardHoldsText);
        QFETCH(QStringList, shown);
        if (clipboardHoldsText)
            m_fakes->pasteboard->setForeignContents(PasteboardContents::plainText("copied"));
        m_engine->selectionPopupActions = { 0, 1 };
        SelectionPopupPane pane(m_engine->engine);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const auto *previewArea = pane.findChild<QWidget *>("menuConfigurationView");
        const auto visibleButtons = [previewArea] {
            QStringList titles;
            for (const QAbstractButton *button : previewArea->findChildren<QAbstractButton *>()) {
                // A button counts only if it is visible, has a nonempty size and lies wholly
                // inside its parent's rectangle. A button laid out outside the row, or squashed to
                // nothing, is not counted.
                if (button->isVisible() && !button->size().isEmpty()
                    && button->parentWidget()->rect().contains(button->geometry()))
                    titles << button->text();
            }
            return titles;
        };
        // QTRY retries until the list matches, because the clipboard's answer and the layout
        // arrive through the event loop.
        QTRY_COMPARE(visibleButtons(), shown);
    }
};

TALLOWFEN_TEST_MAIN(PopupPaneTest)
#include "tst_popuppane.moc"
