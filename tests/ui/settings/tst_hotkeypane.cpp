/*
 * Tests the hot key pane of the settings tab. Its buttons show each action's current key. A press
 * puts a button into waiting for a new key and hands that row's tag to the engine's typing model,
 * and the button texts are refreshed when the engine posts its reload notice. A key another
 * program holds is marked on its row, and the emoji entry opens the character palette through the
 * platform fake. Most tests build only a settings tab on a fake engine; the palette test builds a
 * full main controller.
 */
#include "AppFakes.h"
#include "FakeEngine.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/MKModel.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeCharacterPalette.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "ui/settings/HotKeyPane.h"
#include "ui/settings/SettingsTabController.h"
#include "ui/shell/MKMainController.h"

#include <QLabel>
#include <QPushButton>

class HotKeyPaneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<WindowBackups> m_backups;
    // The settings tab alone, without a main window; its hot key pane is reached through pane().
    std::unique_ptr<SettingsTabController> m_tab;

    HotKeyPane *pane() const
    {
        // Yields null if the HotKeys slot holds something other than a HotKeyPane; the first test
        // guards against this with QVERIFY.
        return qobject_cast<HotKeyPane *>(m_tab->pane(SettingsTabController::PaneType::HotKeys));
    }

    static QWidget *nextTabStop(QWidget *widget)
    {
        // Follows the focus chain past widgets that take no Tab focus, giving the widget that Tab
        // would actually reach. The chain must hold at least one such widget.
        QWidget *next = widget->nextInFocusChain();
        while (!(next->focusPolicy() & Qt::TabFocus))
            next = next->nextInFocusChain();
        return next;
    }

    static QString keyText(MSettings::HotKeyAction action)
    {
        // The text a button should show is the description of the key that the settings currently
        // hold for that action.
        return MSettings::instance().hotKey(action).description();
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_engine = std::make_unique<FakeEngine>();
        m_backups = std::make_unique<WindowBackups>();
        m_tab = std::make_unique<SettingsTabController>(m_engine->engine, m_backups->service);
    }

    void cleanup()
    {
        m_tab.reset();
        m_backups.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    void buttonsShowTheKeysInRowOrder()
    {
        QVERIFY(pane());
        // Rows map to actions by position: row 0 is the shortcut tab key, row 2 the note tab key
        // and row 12 the emoji key.
        QCOMPARE(pane()->button(0)->text(), keyText(MSettings::HotKeyAction::ShortcutTab));
        QCOMPARE(pane()->button(2)->text(), keyText(MSettings::HotKeyAction::NoteTab));
        QCOMPARE(pane()->button(12)->text(), keyText(MSettings::HotKeyAction::Emoji));
        // The keyboard walks the buttons in row order.
        for (int row = 0; row + 1 < HotKeyPane::RowCount; ++row)
            QCOMPARE(nextTabStop(pane()->button(row)), pane()->button(row + 1));
    }

    void pressingAButtonAsksForAKeyAndHandsItsTagOn_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("tag");
        // In each row the tag handed on is the row plus one: row 2 gives 3, row 11 gives 12 and
        // row 12 gives 13.
        QTest::newRow("View Note") << 2 << 3;
        QTest::newRow("Create New Reminder") << 11 << 12;
        QTest::newRow("Open Emoji Selector") << 12 << 13;
    }

    void pressingAButtonAsksForAKeyAndHandsItsTagOn()
    {
        QFETCH(int, row);
        QFETCH(int, tag);
        pane()->button(row)->click();
        // While it waits, the button shows the prompt instead of a key, and the typing model holds
        // the tag of the action the next key is for.
        QCOMPARE(pane()->button(row)->text(), HotKeyPane::PressNewHotKey);
        QCOMPARE(m_engine->engine.typingModel().hotkeyObjectTag(), tag);
    }

    void aSecondButtonGivesTheFirstItsKeyBack()
    {
        const QString first = pane()->button(0)->text();
        // Only one button waits at a time: pressing row 9 restores row 0's key text and moves the
        // tag to 10, which is row 9 plus one.
        pane()->button(0)->click();
        pane()->button(9)->click();
        QCOMPARE(pane()->button(0)->text(), first);
        QCOMPARE(pane()->button(9)->text(), HotKeyPane::PressNewHotKey);
        QCOMPARE(m_engine->engine.typingModel().hotkeyObjectTag(), 10);
    }

    void theRecordedKeyIsShownOnTheEnginesNotice()
    {
        pane()->button(2)->click();
        const MKHotKey recorded(QStringLiteral("n"), 45, 0x40000 | 0x80000);
        // Storing the key alone leaves the prompt on the button; the text changes only when the
        // reload notice arrives.
        MSettings::instance().setNoteTabHotKey(recorded);
        QCOMPARE(pane()->button(2)->text(), HotKeyPane::PressNewHotKey);
        NotificationCenter::defaultCenter().post(Engine::ReloadAllDataNotification);
        QCOMPARE(pane()->button(2)->text(), recorded.description());
    }

    // A key another program holds does nothing when pressed: its row says why, to the eye and to a screen
    // reader, and the log says it once however often the key is set again; a free key clears the mark.
    void aKeyHeldElsewhereIsMarkedWithItsReason()
    {
        const MKHotKey held(QStringLiteral("k"), 40, 0x100000 | 0x80000 | 0x20000);
        // The fake platform is told that this exact key and modifier set is taken, so registering
        // it is refused.
        m_fakes->hotKeys->takeByAnotherProgram(40, 0x100000 | 0x80000 | 0x20000);
        QTest::ignoreMessage(QtWarningMsg,
            "Hot key Ctrl+Alt+Shift+K for OpenNoteTabNotification was refused: another program has it");
        MSettings::instance().setNoteTabHotKey(held);
        MSettings::instance().setNoteTabHotKey(held);
        NotificationCenter::defaultCenter().post(Engine::ReloadAllDataNotification);
        auto *refusal = pane()->findChild<QLabel *>("hotKeyRefusal2");
        // isVisibleTo(pane()) judges visibility within the pane, which is never shown on screen
        // itself.
        QVERIFY(refusal->isVisibleTo(pane()));
        QCOMPARE(refusal->text(), QString("Not available: another program has it"));
        QCOMPARE(pane()->button(2)->accessibleDescription(), refusal->text());
        QVERIFY(!pane()->findChild<QLabel *>("hotKeyRefusal1")->isVisibleTo(pane()));

        MSettings::instance().setNoteTabHotKey(MKHotKey(QStringLiteral("n"), 45, 0x40000 | 0x80000));
        NotificationCenter::defaultCenter().post(Engine::ReloadAllDataNotification);
        QVERIFY(!refusal->isVisibleTo(pane()));
        QVERIFY(pane()->button(2)->accessibleDescription().isEmpty());
    }

    void theCharacterPaletteOpensThroughThePlatform_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::newRow("installed") << true;
        QTest::newRow("missing") << false;
    }

    void theCharacterPaletteOpensThroughThePlatform()
    {
        QFETCH(bool, installed);
        // The fake palette is installed before the controller is built, and its installed flag
        // decides which path is taken.
        FakeCharacterPalette *palette = FakeCharacterPalette::install();
        palette->setInstalled(installed);
        // The fixture's settings tab is dropped and a full main controller is built on a real
        // Engine. The palette is then opened through the settings' openEmojiCharacterView, not
        // through the pane.
        m_tab.reset();
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController main(engine, backups.service);
        if (!installed)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("none is installed"));
        MSettings::instance().openEmojiCharacterView();
        // An installed palette is opened exactly once, and a missing one is never opened.
        QCOMPARE(palette->openings(), installed ? 1 : 0);
        // Without a character map the user learns which package brings one.
        QCOMPARE(m_fakes->alerts->shown().size(), installed ? 0 : 1);
        if (!installed)
            QVERIFY(m_fakes->alerts->shown().first().text.contains("gnome-characters"));
    }
};

TALLOWFEN_TEST_MAIN(HotKeyPaneTest)
#include "tst_hotkeypane.moc"
