/*
 * Tests how MSettings loads hot keys from a fake key-value store, grabs them in a fake hot-key
 * center and turns presses into notifications. Each test gets fresh fakes in init. init also
 * subscribes to every action's notification name, so m_posted records each post in order. cleanup
 * drops the fakes. Stored values are written before the test's first settings() call, because the
 * loaded keys are checked right after it. Presses go through press(), so queued deliveries have
 * arrived before anything is compared.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "platform/fake/FakeHotKeyCenter.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakePasteboard.h"

using namespace MacKeys;
using Action = MSettings::HotKeyAction;
// Lets a HotKeyAction be carried in a QVariant, as the metatype system requires for non-builtin
// types.
Q_DECLARE_METATYPE(MSettings::HotKeyAction)

namespace {

constexpr Flags CommandOption = Command | Option;

// The store holds each key as the dictionary from hotkeyToDict wrapped in a QVariant, so writes
// and comparisons against the store use this same form.
QVariant stored(const MKHotKey &key)
{
    return QVariant::fromValue(key.hotkeyToDict());
}

} // namespace

class SettingsHotKeysTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Points into m_fakes and is only valid between init and cleanup.
    FakeKeyValueStore *m_store = nullptr;
    FakeHotKeyCenter *m_center = nullptr;
    // Names of the notifications posted since init, in arrival order.
    QStringList m_posted;

    static MSettings &settings() { return MSettings::instance(); }

    // Presses the combination and lets the event loop deliver the call.
    void press(KeyCode keyCode, Flags flags)
    {
        m_center->press(keyCode, flags);
        QCoreApplication::processEvents();
    }

private slots:
    // Silences the model's debug category so the test output shows only the warnings the tests
    // declare.
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_store = m_fakes->store;
        m_center = m_fakes->hotKeys;
        m_posted.clear();
        // One observer per action, found through notificationName, so a press of any registered
        // key lands in m_posted.
        for (int i = 0; i < MSettings::HotKeyCount; ++i) {
            const QString name = MSettings::notificationName(Action(i));
            NotificationCenter::defaultCenter().addObserver(
                name, [this](const Notification &notification) { m_posted << notification.name; });
        }
    }

    void cleanup() { m_fakes.reset(); }

    // Each row pairs a default key, always pressed with Command and Option, with the notification
    // it must post.
    void defaultKeysPostTheirNotifications_data()
    {
        QTest::addColumn<KeyCode>("keyCode");
        QTest::addColumn<QString>("notification");
        QTest::newRow("1") << Digit1 << "OpenShortcutTabNotification";
        QTest::newRow("2") << Digit2 << "OpenClipTabNotification";
        QTest::newRow("3") << Digit3 << "OpenNoteTabNotification";
        QTest::newRow("4") << Digit4 << "OpenScriptTabNotification";
        QTest::newRow("5") << Digit5 << "OpenReminderTabNotification";
        QTest::newRow("J") << J << "OpenEmojiCharacterViewNotification";
        QTest::newRow("6") << Digit6 << "OpenPreferencesTabNotification";
        QTest::newRow("S") << S << "MKCreateNewShortcutNotification";
        QTest::newRow("U") << U << "MKAdjustClipNotification";
        QTest::newRow("N") << N << "MKCreateNewNotesNotification";
        QTest::newRow("P") << P << "MKCreateNewScriptNotification";
        QTest::newRow("R") << R << "MKCreateNewReminderNotification";
    }

    void defaultKeysPostTheirNotifications()
    {
        QFETCH(KeyCode, keyCode);
        QFETCH(QString, notification);
        settings();
        // The first settings() call registers every action, so the center holds one grab per
        // action.
        QCOMPARE(m_center->grabbed().size(), MSettings::HotKeyCount);
        press(keyCode, CommandOption);
        // Exactly one notification: the press reaches no other action.
        QCOMPARE(m_posted, QStringList { notification });
        QCOMPARE(settings().shortcutTabHotKey().description(), QString("Ctrl+Alt+1"));
    }

    void storedKeysAreLoadedAndSavedAsDictionaries()
    {
        // A key whose character is a space, stored before settings() reads the store.
        const MKHotKey recorded(" ", Space, Control | Shift);
        m_store->setValue("OpenNoteTabNotification", stored(recorded));
        QCOMPARE(settings().noteTabHotKey(), recorded);
        QCOMPARE(settings().noteTabHotKey().character(), QString(" "));

        press(Space, Control | Shift);
        QCOMPARE(m_posted, QStringList { "OpenNoteTabNotification" });
        // The default Ctrl+Alt+3 no longer posts, so the stored key replaced the default instead
        // of being added beside it.
        press(Digit3, CommandOption);
        QCOMPARE(m_posted.size(), 1);

        m_store->clearWrites();
        // The key is written back in the same dictionary form it was read in.
        MSettings::saveSettings();
        QCOMPARE(m_store->value("OpenNoteTabNotification"), stored(recorded));
    }

    void newCombinationReplacesTheOldOneAtOnce()
    {
        // Setting a key re-registers at once, without a save: the old Digit2 combination goes
        // silent and the new one posts.
        settings().setClipTabHotKey(MKHotKey("k", K, Command | Shift));
        press(Digit2, CommandOption);
        QVERIFY(m_posted.isEmpty());
        press(K, Command | Shift);
        QCOMPARE(m_posted, QStringList { "OpenClipTabNotification" });
    }

    void combinationHeldByAnotherKeyIsRefusedButStored()
    {
        const MKHotKey shortcutTabKey = settings().shortcutTabHotKey();
        // Asks the note tab for Ctrl+Alt+1, which the shortcut tab already holds.
        settings().setNoteTabHotKey(MKHotKey("1", Digit1, CommandOption));
        // The setter keeps the requested key even though the center refused it.
        QCOMPARE(settings().noteTabHotKey().description(), QString("Ctrl+Alt+1"));

        press(Digit1, CommandOption);
        // The shortcut tab keeps its grab, so the press still goes to it.
        QCOMPARE(m_posted, QStringList { "OpenShortcutTabNotification" });
        MSettings::saveSettings();
        // The refused key is still saved; it is compared with the shortcut tab's key because both
        // describe the same combination.
        QCOMPARE(m_store->value("OpenNoteTabNotification"), stored(shortcutTabKey));
    }

    void earlierTableRowWinsASharedCombinationAtLoad()
    {
        // The same combination stored for two actions; the script tab comes before the reminder in
        // the action table, so it takes the grab.
        const MKHotKey shared("q", Q, Command | Control);
        m_store->setValue("MKCreateNewReminderNotification", stored(shared));
        m_store->setValue("OpenScriptTabNotification", stored(shared));
        settings();
        press(Q, Command | Control);
        QCOMPARE(m_posted, QStringList { "OpenScriptTabNotification" });
        // The loser keeps its key in the settings even though the combination is not registered
        // for it.
        QCOMPARE(settings().reminderHotKey(), shared);
    }

    // The key stays stored, the others work, and the refusal is kept for the Hot Keys pane and said once.
    void combinationTakenByAnotherProgramIsRefusedAndSaidOnce()
    {
        // Marks Ctrl+Alt+T as held elsewhere before settings() registers anything.
        m_center->takeByAnotherProgram(T, CommandOption);
        QTest::ignoreMessage(QtWarningMsg,
            "Hot key Ctrl+Alt+T for MKOpenZimroAndAddSnippetFromClipboardNotification was refused: another "
            "program has it");
        // The center holds no grab for the refused combination, while every other action is
        // grabbed.
        QVERIFY(!m_center->grabbed().contains(FakeHotKeyCenter::Combination(T, CommandOption)));
        QCOMPARE(settings().expansionPairsHotKey().description(), QString("Ctrl+Alt+T"));
        QCOMPARE(m_center->grabbed().size(), MSettings::HotKeyCount - 1);
        // The refusal reason is kept per action, and it is empty for actions whose keys
        // registered.
        QCOMPARE(settings().hotKeyRefusal(MSettings::HotKeyAction::ExpansionPairs),
            QString("another program has it"));
        QVERIFY(settings().hotKeyRefusal(MSettings::HotKeyAction::NoteTab).isEmpty());
        // Setting the same key again would repeat the warning if it were not said once; only one
        // warning is declared above.
        settings().setExpansionPairsHotKey(settings().expansionPairsHotKey());
    }

    void emptyHotKeyIsNotRegistered()
    {
        // An empty MKHotKey frees the old combination and leaves an empty description.
        settings().setCreateNewShortcutHotKey(MKHotKey());
        press(S, CommandOption);
        QVERIFY(m_posted.isEmpty());
        QVERIFY(!m_center->isRegistered(S, CommandOption));
        QCOMPARE(settings().shortcutHotKey().description(), QString());
        // The combination is free for another key now.
        settings().setAdjustClipHotKey(MKHotKey("s", S, CommandOption));
        press(S, CommandOption);
        QCOMPARE(m_posted, QStringList { "MKAdjustClipNotification" });
    }

    void keyCodeBeyondSixteenBitsIsNotRegistered()
    {
        // The key code does not fit in 16 bits; its low 16 bits equal Digit1, so the check shows
        // it was not cut down to Digit1 and grabbed.
        settings().setScriptTabHotKey(MKHotKey("1", 0x10000 + Digit1, Command));
        QVERIFY(!m_center->isRegistered(Digit1, Command));
    }

    void pressAfterResetDoesNothing()
    {
        settings();
        // Presses the center directly instead of calling press(), so the delivery is still queued
        // when the settings go away.
        m_center->press(Digit1, CommandOption);
        // Only the settings go; whoever listens for the hot key's notice stays.
        MSettings::resetForTesting();
        QCoreApplication::processEvents();
        QVERIFY(m_posted.isEmpty());
    }

    void selectionKeyCopiesAndPostsOnceTheClipboardChanged()
    {
        FakeKeySender *keys = m_fakes->keys;
        FakePasteboard *pasteboard = m_fakes->pasteboard;
        settings();
        // Ctrl+Alt+T is the selection key: it copies first and does not post at once.
        press(T, CommandOption);
        // The copy chord is not sent during the press; QTRY_COMPARE then waits for it.
        QVERIFY(keys->presses().isEmpty());

        QTRY_COMPARE(keys->presses(),
            QList<FakeKeySender::Press> { FakeKeySender::Press::of(KeySender::Chord::Copy) });
        // A short wait shows that nothing is posted while the clipboard is unchanged.
        QTest::qWait(100);
        QVERIFY(m_posted.isEmpty());

        // Another program's contents stand for the copied selection; the change of contents is
        // what lets the post happen.
        pasteboard->setForeignContents(PasteboardContents::plainText("selected words"));
        QTRY_COMPARE(m_posted, QStringList { "MKOpenZimroAndAddSnippetFromClipboardNotification" });
        // Waiting again shows the clipboard change is answered with a single post.
        QTest::qWait(100);
        QCOMPARE(m_posted.size(), 1);
    }

    void selectionKeyPostsAfterAWaitWhenNothingIsCopied()
    {
        FakeKeySender *keys = m_fakes->keys;
        settings().selectedToExpantionHotKey();
        QTRY_COMPARE(keys->presses().size(), 1);
        // With no clipboard change the notice still comes once the wait ends; three times
        // ClipboardWaitMs leaves room for the timer.
        QTRY_COMPARE_WITH_TIMEOUT(m_posted,
            QStringList { "MKOpenZimroAndAddSnippetFromClipboardNotification" },
            MSettings::ClipboardWaitMs * 3);
    }
};

TALLOWFEN_TEST_MAIN(SettingsHotKeysTest)
#include "tst_settingshotkeys.moc"
