/*
 * Drives the engine through fake platform objects (input monitor, workspace, pasteboard, key
 * sender, accessibility) and checks what becomes of each reported key, click or pointer move. Each
 * test gets fresh fakes, a FakeEngine holding the three sample shortcuts, and an enabled Paster
 * built on that engine; cleanup destroys them in the reverse order. A pasteboard write stands for
 * an expansion going out: a test calls simulateFetch to let the application read the clipboard,
 * after which the next queued paste may go out, and the queue's keypress flag clears once nothing
 * waits. The key sender records the presses the engine makes and, when given a source for pasted
 * text, keeps a field whose contents and caret the tests compare.
 */
#include "AppFakes.h"
#include "FakeEngine.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "engine/CustomEvent.h"
#include "engine/EventTap.h"
#include "engine/Paster.h"
#include "engine/ReplaceThrade.h"
#include "foundation/NotificationCenter.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

using namespace MacKeys;

Q_DECLARE_METATYPE(MKHotKey)
Q_DECLARE_METATYPE(QList<FakeKeySender::Press>)
Q_DECLARE_METATYPE(MouseButton)
using Edge = EngineEnvironment::ScreenEdge;
Q_DECLARE_METATYPE(Edge)

namespace {

// Stands for an ordinary focused application; its pid is the one the caret answers for. The last
// field is true only in the entries that stand for this program itself, as the workspace switches
// below show.
const ActiveApplication Editor { "TextEdit", "textedit", 42, false };
const ActiveApplication Ourselves { "Tallowfen", "tallowfen", 7, true };

// The zero is the desktop's own key number, left unknown here; synthetic marks a key the program
// pressed itself, which the engine must not hear.
KeyEvent key(KeyCode keyCode, Flags flags, const QString &text, bool synthetic = false)
{
    return { keyCode, flags, text, 0, synthetic };
}

} // namespace

// The routing of what the desktop reports to the engine, through a fake
// input monitor: which keys reach the word, which end it, recording hot keys
// and the screen-edge clips list.
class EventTapTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Built once in initTestCase and copied into each FakeEngine. sig and ds carry a true flag,
    // and the expected texts show it keeps the key that ended the word: sig gives "Best ", dr
    // gives "Dear ," and ds gives "Dear , ".
    ShortcutNodeList m_shortcuts;
    // Optional so that init can build a fresh engine per test and cleanup can destroy it before
    // the fakes.
    std::optional<FakeEngine> m_hooks;
    // Raw pointers into m_fakes, which owns the objects; they are valid only between init and
    // cleanup.
    FakeInputMonitor *m_monitor = nullptr;
    FakeWorkspace *m_workspace = nullptr;
    FakePasteboard *m_pasteboard = nullptr;
    FakeKeySender *m_keys = nullptr;
    FakeAccessibility *m_accessibility = nullptr;
    // Must be destroyed before m_hooks, since it is built on the engine held there.
    std::optional<Paster> m_paster;
    // Names of the notifications observed in init, in the order they were posted since init.
    QStringList m_posted;

    // The word being typed is the prefix of the engine's current text buffer.
    QString word() const { return m_hooks->engine.typingModel().curTextBuffer().prefix(); }

    void observe(const QString &name)
    {
        // The observer appends the notification's name each time one with that name is posted.
        NotificationCenter::defaultCenter().addObserver(
            name, [this](const Notification &notification) { m_posted << notification.name; });
    }

    // The user types the keys into the focused field, and the engine hears them.
    void typeIntoField(const QString &text)
    {
        // The field takes the keys before the monitor reports them. Any erase or paste the engine
        // sends in reaction therefore acts on text that already holds them.
        m_keys->userTypes(text);
        m_monitor->typeText(text);
    }

    // Types "sig ", then, while its expansion waits for its paste to be fetched, the text: a word in it
    // waits behind. The field pastes what is on the clipboard, and the caret answers as given.
    void typeBehindAWaitingExpansion(const QString &typed, const TextCaret &caret, int answerMs)
    {
        // Whether the fake field takes a character for Return comes from the caret's one-line
        // flag.
        m_keys->setOneLine(caret.singleLine);
        // A paste chord inserts whatever the fake pasteboard holds at that moment, so the field
        // follows the engine's writes.
        m_keys->setPastedText([this] {
            return QString::fromUtf8(m_pasteboard->contents().data(PasteboardContents::PlainTextUtf8Type));
        });
        // The caret answers for its pid only after answerMs, which lets a row test a late answer
        // or none at all.
        m_accessibility->setCaret(caret.pid, caret, answerMs);
        typeIntoField("sig ");
        // Waits until keys are held back behind the expansion of sig. The rest of the text then
        // arrives while that expansion is still waiting.
        QTRY_VERIFY(m_keys->typedKeysHeld());
        typeIntoField(typed);
    }

private slots:
    void initTestCase()
    {
        // Silences the model's debug logging for the whole run.
        QLoggingCategory::setFilterRules("tallowfen.model.debug=false");
        m_shortcuts = { ShortcutSamples::group(0, {},
            { ShortcutSamples::shortcut("sig", QString("Best"), true),
                ShortcutSamples::shortcut("dr", QString("Dear %|,")),
                ShortcutSamples::shortcut("ds", QString("Dear %|,"), true) }) };
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_monitor = m_fakes->input;
        m_workspace = m_fakes->workspace;
        // Every test starts with the editor focused; tests about the program itself switch to
        // Ourselves.
        m_workspace->setActiveApplication(Editor);
        m_pasteboard = m_fakes->pasteboard;
        m_keys = m_fakes->keys;
        m_accessibility = m_fakes->accessibility;
        m_hooks.emplace();
        m_hooks->shortcuts = m_shortcuts;
        m_posted.clear();
        // Only these two notifications are recorded, so m_posted stays empty unless forward delete
        // or a hot key recording posts one.
        observe(Engine::DeleteWasPressedNotification);
        observe(Engine::ReloadAllDataNotification);
        m_paster.emplace(m_hooks->engine);
        // From here the monitor is enabled and every reported event reaches the engine.
        QVERIFY(m_paster->enable());
    }

    void cleanup()
    {
        // Any popup still open is closed, so the next test starts without one.
        if (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The paster goes first because it is built on the engine in m_hooks; the fakes go last.
        m_paster.reset();
        m_hooks.reset();
        m_fakes.reset();
    }

    void typedCharactersBuildTheWord()
    {
        m_monitor->typeText("Si(g");
        QCOMPARE(word(), "Si(g");
        // \x7F is the Delete character. It takes the last character back off the word, so Si(g
        // becomes Si(, and the bracket shows punctuation is part of the word.
        m_monitor->typeText("\x7F");
        QCOMPARE(word(), "Si(");
    }

    void wordEndingEventsEmptyTheBuffer_data()
    {
        QTest::addColumn<KeyEvent>("event");
        // windowHides counts how often the engine asked to hide the main window, and only
        // Command-W does.
        QTest::addColumn<int>("windowHides");
        QTest::newRow("Home") << key(Home, 0, QString(HomeText)) << 0;
        QTest::newRow("End") << key(End, 0, QString(EndText)) << 0;
        QTest::newRow("Page Up") << key(PageUp, 0, QString(PageUpText)) << 0;
        QTest::newRow("Page Down") << key(PageDown, 0, QString(PageDownText)) << 0;
        QTest::newRow("left") << key(LeftArrow, 0, QString(LeftArrowText)) << 0;
        QTest::newRow("right") << key(RightArrow, 0, QString(RightArrowText)) << 0;
        QTest::newRow("up") << key(UpArrow, 0, QString(UpArrowText)) << 0;
        QTest::newRow("down") << key(DownArrow, 0, QString(DownArrowText)) << 0;
        QTest::newRow("Shift-left") << key(LeftArrow, Shift, QString(LeftArrowText)) << 0;
        QTest::newRow("Shift-down") << key(DownArrow, Shift, QString(DownArrowText)) << 0;
        // The row names give the desktop's names for the modifiers: Command is Ctrl, Option is Alt
        // and Control is Super.
        QTest::newRow("Ctrl") << key(X, Command, "x") << 0;
        QTest::newRow("Alt") << key(F, Option, "f") << 0;
        QTest::newRow("Super") << key(E, Control, "e") << 0;
        QTest::newRow("Ctrl-W hides the main window") << key(W, Command, "w") << 1;
        // Command-C ends the word here because no paste is pending;
        // copyWhileThePastedClipboardIsHeldKeepsTheWord covers the other case.
        QTest::newRow("Ctrl-C without a paste pending") << key(C, Command, "c") << 0;
    }

    void wordEndingEventsEmptyTheBuffer()
    {
        QFETCH(KeyEvent, event);
        QFETCH(int, windowHides);
        m_monitor->typeText("si");
        m_monitor->pressKey(event);
        QCOMPARE(word(), QString());
        QCOMPARE(m_hooks->windowHides, windowHides);
        // After the word ends, typing starts a fresh word instead of adding to si.
        m_monitor->typeText("g");
        QCOMPARE(word(), "g");
    }

    void clicksEmptyTheBuffer_data()
    {
        QTest::addColumn<MouseButton>("button");
        QTest::newRow("left") << MouseButton::Left;
        QTest::newRow("right") << MouseButton::Right;
    }

    void clicksEmptyTheBuffer()
    {
        QFETCH(MouseButton, button);
        m_monitor->typeText("si");
        m_monitor->pressMouse(button);
        QCOMPARE(word(), QString());
    }

    void copyWhileThePastedClipboardIsHeldKeepsTheWord()
    {
        // Queues text to print, which raises the queue's keypress flag until the clipboard is
        // fetched, as the end of the test shows.
        m_hooks->engine.pasteQueue().toPrint(QString("pasted"));
        QVERIFY(m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        m_monitor->typeText("si");
        // While that paste is pending, Command-C leaves the word alone.
        m_monitor->pressKey(key(C, Command, "c"));
        QCOMPARE(word(), "si");
        // Only the copy chord: Alt-C is another application's shortcut.
        m_monitor->pressKey(key(C, Option, "c"));
        QCOMPARE(word(), QString());
        // The queued text was written to the pasteboard once. Fetching it lets the queue finish
        // and clear the flag.
        QTRY_COMPARE(m_pasteboard->writes().size(), 1);
        QVERIFY(m_pasteboard->simulateFetch(PasteboardContents::PlainTextUtf8Type));
        QTRY_VERIFY(!m_hooks->engine.pasteQueue().getIsSymulateKeypress());
    }

    void keysTypedWhileAnExpansionWaitsAreTypedAgainBehindIt_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("typedMeanwhile");
        QTest::addColumn<int>("erased");
        QTest::addColumn<QString>("pasted"); // empty: the word alone is replaced
        QTest::addColumn<int>("caretMoves"); // left, after the paste
        // erased counts the word, its delimiter and the keys typed after it. sig plus a space is 4
        // characters, and adding an makes 6.
        QTest::newRow("characters") << "sig "
                                    << "an" << 6 << "Best an" << 0;
        // The Delete takes back the x, so the result is as if only an had been typed.
        QTest::newRow("with a Delete") << "sig "
                                       << "anx\x7F" << 6 << "Best an" << 0;
        QTest::newRow("nothing") << "sig "
                                 << "" << 4 << "Best " << 0;
        // What was typed goes in at the cursor mark, where the caret ends.
        QTest::newRow("cursor mark") << "dr "
                                     << "an" << 5 << "Dear an," << 1;
        // dr keeps no space, so 3 characters are erased. The caret then moves 1 left to stand
        // before the comma that follows the cursor mark.
        QTest::newRow("cursor mark, nothing typed") << "dr "
                                                    << "" << 3 << "Dear ," << 1;
    }

    void keysTypedWhileAnExpansionWaitsAreTypedAgainBehindIt()
    {
        QFETCH(QString, word);
        QFETCH(QString, typedMeanwhile);
        QFETCH(int, erased);
        QFETCH(QString, pasted);
        QFETCH(int, caretMoves);
        const QString utf8 = PasteboardContents::PlainTextUtf8Type;
        // The first sig expands, and its paste is written but not fetched, which holds the queue.
        m_monitor->typeText("sig ");
        QTRY_COMPARE(m_pasteboard->writes().size(), 1);
        // The first paste is not fetched yet; the next word waits behind it while the user types on.
        m_monitor->typeText(word);
        m_monitor->typeText(typedMeanwhile);
        // Forgets the presses made for the first expansion, so only the second one's are compared.
        m_keys->clear();
        // Fetching the first paste lets the second word's expansion go out as write number 2.
        QVERIFY(m_pasteboard->simulateFetch(utf8));
        QTRY_COMPARE(m_pasteboard->writes().size(), 2);
        QCOMPARE(QString::fromUtf8(m_pasteboard->writes().last().data(utf8)), pasted);
        // The second fetch empties the queue, and the flag clears.
        QVERIFY(m_pasteboard->simulateFetch(utf8));
        QTRY_VERIFY(!m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        // Delete pressed erased times, then the paste chord, then left arrows only when there is a
        // cursor mark.
        QList expected { FakeKeySender::Press::key(Delete, 0, erased),
            FakeKeySender::Press::of(KeySender::Chord::Paste) };
        if (caretMoves > 0)
            expected << FakeKeySender::Press::key(LeftArrow, 0, caretMoves);
        QCOMPARE(m_keys->presses(), expected);
    }

    // Keys typed on behind a word with a cursor mark land where the caret goes, as after an instant
    // replacement: those that reached the field before the paste went out are pasted there again, and
    // those typed while the paste waits for its fetch come after the caret move.
    void keysTypedOnLandAtTheCursorMark_data()
    {
        QTest::addColumn<QString>("beforePaste");
        QTest::addColumn<QString>("whileFetchWaits");
        QTest::addColumn<QString>("field");
        QTest::newRow("before the paste") << "dr an"
                                          << ""
                                          << "Dear an|,";
        QTest::newRow("while the fetch waits") << "dr "
                                               << "an"
                                               << "Dear an|,";
        QTest::newRow("both") << "dr a"
                              << "n"
                              << "Dear an|,";
        QTest::newRow("a Delete while the fetch waits") << "dr a"
                                                        << "nx\x7F"
                                                        << "Dear an|,";
        // ds keeps its space, which is typed again after the comma.
        QTest::newRow("delimiter typed again") << "ds a"
                                               << "n"
                                               << "Dear an|, ";
        QTest::newRow("nothing typed on") << "ds "
                                          << ""
                                          << "Dear |, ";
    }

    void keysTypedOnLandAtTheCursorMark()
    {
        QFETCH(QString, beforePaste);
        QFETCH(QString, whileFetchWaits);
        const QString utf8 = PasteboardContents::PlainTextUtf8Type;
        m_keys->setPastedText(
            [this, utf8] { return QString::fromUtf8(m_pasteboard->contents().data(utf8)); });
        typeIntoField(beforePaste);
        // Waits until keys are held back behind the dr expansion before typing the rest.
        QTRY_VERIFY(m_keys->typedKeysHeld());
        typeIntoField(whileFetchWaits);
        QVERIFY(m_pasteboard->simulateFetch(utf8));
        QTRY_VERIFY(!m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        // The | in the expected text marks where the caret stands in the fake field.
        QTEST(m_keys->field(), "field");
    }

    void keysTypedWhileTheClipboardIsWrittenAreTypedAgainToo_data()
    {
        QTest::addColumn<QStringList>("arriving");
        QTest::addColumn<int>("erased");
        QTest::addColumn<QString>("pasted");
        // Each entry arrives during one pasteboard write. The erase covers sig plus a space (4)
        // plus what arrived, so a gives 5, an gives 6, and a, n and "d " give 8.
        QTest::newRow("during one write") << QStringList { "a" } << 5 << "Best a";
        QTest::newRow("during two writes") << QStringList { "a", "n" } << 6 << "Best an";
        QTest::newRow("a word ends meanwhile") << QStringList { "a", "n", "d " } << 8 << "Best and ";
    }

    // The erase count and the pasted text always match what reached the application before the burst.
    void keysTypedWhileTheClipboardIsWrittenAreTypedAgainToo()
    {
        QFETCH(QStringList, arriving);
        QFETCH(int, erased);
        QFETCH(QString, pasted);
        const QString utf8 = PasteboardContents::PlainTextUtf8Type;
        // Sets keys to reach the application while the replacement is being prepared, before the
        // word itself is typed.
        m_monitor->typeWhileHeld(arriving);
        m_monitor->typeText("sig ");
        QTRY_VERIFY(!m_keys->presses().isEmpty());
        QCOMPARE(QString::fromUtf8(m_pasteboard->writes().last().data(utf8)), pasted);
        // The erase and the paste cover the keys that arrived, so nothing typed meanwhile is lost
        // or left behind twice.
        QCOMPARE(m_keys->presses(),
            QList({ FakeKeySender::Press::key(Delete, 0, erased),
                FakeKeySender::Press::of(KeySender::Chord::Paste) }));
    }

    // Where the text is typed, the replacement goes out while the key that ended the word is reported, and
    // the keys that reached the application meanwhile are reported first: a word begun among them is still
    // the one being typed, so ending it after the replacement expands it.
    void wordBegunBeforeTheReplacementGoesOn()
    {
        // With the typed road, the replacement is typed out rather than pasted.
        m_keys->setPasteRoad(KeySender::PasteRoad::Typed);
        m_monitor->typeWhileHeld({ "and si" });
        m_monitor->typeText("sig ");
        QTRY_VERIFY(!m_keys->presses().isEmpty());
        // sig plus a space is 4 characters and "and si" is 6, so 10 are erased. si stays the word
        // being typed.
        QCOMPARE(m_keys->presses().first(), FakeKeySender::Press::key(Delete, 0, 10));
        QCOMPARE(word(), QString("si"));
    }

    // A Return typed behind a word whose replacement waits goes into a text area, and a one-line field
    // takes no character for it: the field is asked, and the keys typed behind the word are erased and
    // typed again as the field holds them.
    void returnTypedBehindAWaitingWord_data()
    {
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<QString>("field");
        QTest::newRow("one-line field") << true << 0 << "Best Best anx|";
        QTest::newRow("text area") << false << 0 << "Best Best an\rx|";
        // A caret answer that comes 200 ms late still gives the same field as a prompt one.
        QTest::newRow("answer after the first timeout") << true << 200 << "Best Best anx|";
    }

    void returnTypedBehindAWaitingWord()
    {
        QFETCH(bool, oneLine);
        QFETCH(int, answerMs);
        const QString utf8 = PasteboardContents::PlainTextUtf8Type;
        // The caret reports x, the last key typed, as the character before it.
        typeBehindAWaitingExpansion("sig an\rx", TextCaret { Editor.pid, 9, "x", oneLine }, answerMs);
        // A failing check inside the helper returns only from the helper, so the test has to stop
        // here itself.
        if (QTest::currentTestFailed())
            return;
        QVERIFY(m_pasteboard->simulateFetch(utf8));
        QTRY_COMPARE(m_pasteboard->writes().size(), 2);
        QVERIFY(m_pasteboard->simulateFetch(utf8));
        QTRY_VERIFY(!m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        // The fake field holds line feeds where the expected strings use carriage returns, so the
        // two are made alike before comparing.
        QTEST(m_keys->field().replace('\n', '\r'), "field");
    }

    void tabTypedBehindAWaitingWord_data()
    {
        QTest::addColumn<QString>("typed"); // while the expansion before it waits
        QTest::addColumn<bool>("oneLine");
        QTest::addColumn<QString>("characterBefore"); // the caret's, in whichever field has the focus
        QTest::addColumn<int>("answerMs"); // beyond every timeout: no answer, the word is left as typed
        QTest::addColumn<QString>("field");
        // The fake field takes every key; in a real one "\tcd" went to the field the Tab moved to. Keys
        // typed after the Tab stand before the caret in whichever field took them, so only a Tab typed
        // last can be seen to have gone into the text.
        QTest::newRow("keys after the tab") << "sig ab\tcd" << false << "d" << 0 << "Best sig ab\tcd|";
        QTest::newRow("keys after the tab ending the word")
            << "sig\tcd" << false << "d" << 0 << "Best sig\tcd|";
        // An empty character before the caret shows the Tab took the focus out of the field, so
        // the second sig stays as typed.
        QTest::newRow("focus left a one-line field") << "sig ab\t" << true << "" << 0 << "Best sig ab\t|";
        QTest::newRow("tab typed last, in the text area")
            << "sig ab\t" << false << "\t" << 0 << "Best Best ab\t|";
        QTest::newRow("answer after the first timeout")
            << "sig ab\t" << false << "\t" << 200 << "Best Best ab\t|";
        // With 10'000 ms no answer comes within any timeout, and the second sig is left as typed.
        QTest::newRow("no answer at all") << "sig ab\t" << false << "\t" << 10'000 << "Best sig ab\t|";
    }

    void tabTypedBehindAWaitingWord()
    {
        QFETCH(QString, typed);
        QFETCH(bool, oneLine);
        QFETCH(QString, characterBefore);
        QFETCH(int, answerMs);
        const QString utf8 = PasteboardContents::PlainTextUtf8Type;
        typeBehindAWaitingExpansion(typed, TextCaret { Editor.pid, 12, characterBefore, oneLine }, answerMs);
        if (QTest::currentTestFailed())
            return;
        // Fetches until the queue clears, because the number of pastes differs between rows: one
        // where the second sig stays as typed, two where it expands.
        QVERIFY(QTest::qWaitFor([this, utf8] {
            m_pasteboard->simulateFetch(utf8);
            return !m_hooks->engine.pasteQueue().getIsSymulateKeypress();
        }));
        QTEST(m_keys->field(), "field");
    }

    void wordIsLeftAsTypedWhileKeysKeepComing()
    {
        const QString utf8 = PasteboardContents::PlainTextUtf8Type;
        // One a for each of the MaxWriteAttempts writes, so keys keep arriving through every
        // attempt.
        m_monitor->typeWhileHeld(QStringList(CustomEvent::MaxWriteAttempts, "a"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("word is left as typed"));
        m_monitor->typeText("sig ");
        QTRY_VERIFY(!m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        // No key is pressed: the engine gave up and left sig as typed.
        QVERIFY(m_keys->presses().isEmpty());
        // The engine goes on with the next word, counting only what follows the one left alone.
        m_monitor->typeText(" sig ");
        QTRY_VERIFY(!m_keys->presses().isEmpty());
        // 4 is sig plus its space; the leading space ended the previous word and is not erased.
        QCOMPARE(m_keys->presses().first(), FakeKeySender::Press::key(Delete, 0, 4));
        QCOMPARE(QString::fromUtf8(m_pasteboard->writes().last().data(utf8)), "Best ");
    }

    void aCaretMoveWhileAnExpansionWaitsLeavesWhatFollowsAlone()
    {
        const QString utf8 = PasteboardContents::PlainTextUtf8Type;
        m_monitor->typeText("sig ");
        QTRY_COMPARE(m_pasteboard->writes().size(), 1);
        m_monitor->typeText("sig an");
        // The click moves the caret, so the second expansion erases only sig and its space and
        // leaves an alone.
        m_monitor->pressMouse(MouseButton::Left);
        m_keys->clear();
        QVERIFY(m_pasteboard->simulateFetch(utf8));
        QTRY_COMPARE(m_pasteboard->writes().size(), 2);
        QCOMPARE(QString::fromUtf8(m_pasteboard->writes().last().data(utf8)), "Best ");
        QCOMPARE(m_keys->presses().value(0), FakeKeySender::Press::key(Delete, 0, 4));
    }

    // A typist holds the key that ends a word down for a moment, and some applications drop keys pressed
    // while another is down: the key is let go before the erase and the paste. A key typed by the
    // desktop's own number only (0 here) is not.
    void aDelimiterStillHeldIsLetGoBeforeTheBurst_data()
    {
        QTest::addColumn<quint32>("spaceKey");
        QTest::addColumn<QList<FakeKeySender::Press>>("presses");
        const QList<FakeKeySender::Press> burst { FakeKeySender::Press::key(Delete, 0, 4),
            FakeKeySender::Press::of(KeySender::Chord::Paste) };
        // A known key number gets a release of that same number before the erase and the paste.
        QTest::newRow("known key") << quint32(65) << QList { FakeKeySender::Press::releaseOf(65) } + burst;
        QTest::newRow("unknown key") << quint32(0) << burst;
    }

    void aDelimiterStillHeldIsLetGoBeforeTheBurst()
    {
        QFETCH(quint32, spaceKey);
        m_monitor->typeText("sig");
        m_monitor->pressKey({ Space, 0, " ", spaceKey, false });
        QTRY_VERIFY(!m_keys->presses().isEmpty());
        // Only the first three presses are compared: the release, if any, and the burst.
        QTEST(m_keys->presses().mid(0, 3), "presses");
    }

    void keysTheProgramPressedItselfAreNotHeard()
    {
        m_monitor->typeText("si");
        // Marked synthetic, these Delete, paste and arrow keys would otherwise shorten the word or
        // end it.
        m_monitor->pressKey(key(Delete, 0, QString(DeleteText), true));
        m_monitor->pressKey(key(V, Command, "v", true));
        m_monitor->pressKey(key(LeftArrow, 0, QString(LeftArrowText), true));
        QCOMPARE(word(), "si");
    }

    void keysTypedInTheProgramItselfNeverEnterTheWord()
    {
        m_monitor->typeText("si");
        m_workspace->setActiveApplication(Ourselves);
        // While the program itself is active, keys neither enter the word nor end it.
        m_monitor->typeText("gx");
        m_monitor->pressKey(key(Home, 0, QString(HomeText)));
        QCOMPARE(word(), "si");

        // Ctrl-W and forward delete still work there.
        m_monitor->pressKey(key(W, Command, "w"));
        m_monitor->pressKey(key(ForwardDelete, 0, QString(ForwardDeleteText)));
        QCOMPARE(m_hooks->windowHides, 1);
        // Forward delete posts the delete notification only here, as the next test shows for
        // another application.
        QCOMPARE(m_posted, QStringList { Engine::DeleteWasPressedNotification });
    }

    void forwardDeleteInAnotherApplicationRemovesNoClip()
    {
        m_monitor->pressKey(key(ForwardDelete, 0, QString(ForwardDeleteText)));
        QCOMPARE(m_posted, QStringList());
    }

    void enablingTwiceListensOnce()
    {
        // A second enable succeeds, and the typing below shows each key is still heard once.
        QVERIFY(m_paster->enable());
        m_monitor->typeText("a");
        QCOMPARE(word(), "a");

        // Disabling twice leaves both the paster and the monitor off.
        m_paster->disable();
        m_paster->disable();
        QVERIFY(!m_monitor->isEnabled());
        QVERIFY(!m_paster->isEnabled());
        QVERIFY(m_paster->enable());
        m_monitor->typeText("b");
        // The word survives disabling, so b is added to a.
        QCOMPARE(word(), "ab");
    }

    void interruptedListeningStartsAgain()
    {
        // The interruption logs ReEnableLog as a warning, and listening resumes at once.
        QTest::ignoreMessage(QtWarningMsg, EventTap::ReEnableLog);
        m_monitor->interrupt();
        QVERIFY(m_monitor->isEnabled());
        m_monitor->typeText("a");
        QCOMPARE(word(), "a");
    }

    void destroyingTheEngineStopsListening()
    {
        m_paster.reset();
        QVERIFY(!m_monitor->isEnabled());
    }

    void recordingHandsTheKeyForItsTagOn_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<KeyEvent>("event");
        QTest::addColumn<MKHotKey>("recorded");
        // tag picks which hot key is being recorded. The engine hands the key on with that tag and
        // then resets the tag to 0.
        QTest::newRow("Alt-Ctrl-K for a new shortcut")
            << 8 << key(K, Option | Command, "k") << MKHotKey("k", K, Option | Command);
        // Escape, Command-V and Return record an empty hot key, which clears the one for that tag.
        QTest::newRow("Escape clears the clips key") << 2 << key(Escape, 0, "\x1b") << MKHotKey();
        QTest::newRow("Ctrl-V clears the reminder key") << 12 << key(V, Command, "v") << MKHotKey();
        QTest::newRow("Return clears") << 1 << key(Return, 0, "\r") << MKHotKey();
        QTest::newRow("Alt-V is recorded") << 3 << key(V, Option, "v") << MKHotKey("v", V, Option);
    }

    void recordingHandsTheKeyForItsTagOn()
    {
        QFETCH(int, tag);
        QFETCH(KeyEvent, event);
        QFETCH(MKHotKey, recorded);
        m_monitor->typeText("si");
        m_hooks->engine.typingModel().setHotkeyObjectTag(tag);

        m_monitor->pressKey(event);
        QCOMPARE(m_hooks->recordedHotKeys, (QList { std::pair { qint32(tag), recorded } }));
        QCOMPARE(m_hooks->engine.typingModel().hotkeyObjectTag(), 0);
        // Each recording posts ReloadAllDataNotification once.
        QCOMPARE(m_posted, QStringList { Engine::ReloadAllDataNotification });
        // The recorded key never reaches the word.
        QCOMPARE(word(), "si");
    }

    void recordingWorksWhileTheProgramIsActive()
    {
        m_workspace->setActiveApplication(Ourselves);
        m_hooks->engine.typingModel().setHotkeyObjectTag(1);
        // Recording takes keys even while the program is active, where typing is otherwise
        // ignored.
        m_monitor->pressKey(key(Digit9, Option | Command, "9"));
        QCOMPARE(m_hooks->recordedHotKeys,
            (QList { std::pair { qint32(1), MKHotKey("9", Digit9, Option | Command) } }));
    }

    void edgeBandOpensTheClipsListOncePerVisit_data()
    {
        QTest::addColumn<Edge>("edge");
        QTest::addColumn<QPoint>("inside");
        QTest::addColumn<QPoint>("outside");
        QTest::newRow("bottom") << Edge::Bottom << QPoint(500, 1075) << QPoint(500, 1060);
        QTest::newRow("top") << Edge::Top << QPoint(500, 0) << QPoint(500, 11);
        QTest::newRow("left") << Edge::Left << QPoint(10, 500) << QPoint(11, 500);
        QTest::newRow("right") << Edge::Right << QPoint(1919, 500) << QPoint(1900, 500);
        // The outside point lies in the right edge's band, which does not count for a list set on
        // the bottom edge.
        QTest::newRow("another edge's band") << Edge::Bottom << QPoint(500, 1079) << QPoint(1919, 500);
    }

    void edgeBandOpensTheClipsListOncePerVisit()
    {
        QFETCH(Edge, edge);
        QFETCH(QPoint, inside);
        QFETCH(QPoint, outside);
        m_hooks->clipsListEdge = edge;
        m_hooks->clipsListDelayMs = 500; // less than a second: no delay

        // Starting outside makes the move inside a fresh visit.
        m_monitor->movePointer(outside);
        m_monitor->movePointer(inside);
        QTRY_COMPARE(m_hooks->clipsListPoints.size(), 1);
        QCOMPARE(m_hooks->clipsListPoints.first(), inside);

        // A one-pixel move toward the middle is not a new visit, so the count stays at 1.
        m_monitor->movePointer(inside + QPoint(inside.x() > 1000 ? -1 : 1, inside.y() > 1000 ? -1 : 1));
        QCoreApplication::processEvents();
        QCOMPARE(m_hooks->clipsListPoints.size(), 1);

        // Leaving past outside and coming back is a new visit, which opens the list again.
        m_monitor->movePointer(outside);
        m_monitor->movePointer(inside);
        QTRY_COMPARE(m_hooks->clipsListPoints.size(), 2);
    }

    void clipsListWaitsAndStaysClosedWhenThePointerLeftEarly()
    {
        m_hooks->clipsListEdge = Edge::Right;
        m_hooks->clipsListDelayMs = 1999; // whole seconds: one
        // Enters the band, leaves it and enters again, all within the one-second delay.
        m_monitor->movePointer({ 1915, 300 });
        m_monitor->movePointer({ 1800, 300 });
        m_monitor->movePointer({ 1915, 300 });
        // Half a second in, nothing has opened yet.
        QTest::qWait(500);
        QCOMPARE(m_hooks->clipsListPoints.size(), 0);
        // The first visit's opening was cancelled: the list opens once, for the second visit.
        QTRY_COMPARE_WITH_TIMEOUT(m_hooks->clipsListPoints.size(), 1, 3000);
        // Another 600 ms shows the cancelled first visit opens nothing more.
        QTest::qWait(600);
        QCOMPARE(m_hooks->clipsListPoints.size(), 1);
    }

    void clipsListStaysShutOverTheProgramsOwnWindows()
    {
        m_hooks->clipsListEdge = Edge::Right;
        // The pointer is over the program's own window, marked by the true last field.
        m_workspace->setApplicationUnderPointer({ "Tallowfen", "tallowfen", 42, true });
        m_monitor->movePointer({ 1919, 300 });
        QCoreApplication::processEvents();
        QCOMPARE(m_hooks->clipsListPoints.size(), 0);

        // Over another program's window at the same edge it opens.
        m_workspace->setApplicationUnderPointer({ "Sorrel", "sorrel", 43, false });
        // The pointer leaves the band first, so the return counts as a new visit.
        m_monitor->movePointer({ 1800, 300 });
        m_monitor->movePointer({ 1919, 300 });
        QTRY_COMPARE(m_hooks->clipsListPoints.size(), 1);
    }

    void clipsListIsOffWithItsSetting()
    {
        m_hooks->clipsListOff = true;
        m_hooks->clipsListEdge = Edge::Right;
        // The edge is set, but the setting keeps the list shut.
        m_monitor->movePointer({ 1919, 300 });
        QCoreApplication::processEvents();
        QCOMPARE(m_hooks->clipsListPoints.size(), 0);
    }

    void screenResolutionIsThePrimaryScreen()
    {
        m_workspace->setPrimaryScreenGeometry({ 0, 0, 1280, 800 });
        // The paster reports the workspace's primary screen geometry as it stands.
        QCOMPARE(m_paster->screenResolution(), QRect(0, 0, 1280, 800));
    }

    void engineThreadStartsAndStopsTheEngine()
    {
        // Drops the test's paster so that the thread's own paster is the only one listening.
        m_paster.reset();
        ReplaceThrade thread(m_hooks->engine);
        QSignalSpy started(&thread, &ReplaceThrade::engineStarted);
        QSignalSpy stopped(&thread, &ReplaceThrade::engineStopped);
        // Starting emits engineStarted once and creates a paster that enables the monitor.
        thread.initWithThreadAndModel(m_hooks->engine.typingModel());
        QVERIFY(thread.scanerIsActive());
        QCOMPARE(started.count(), 1);
        QVERIFY(thread.paster());
        QVERIFY(m_monitor->isEnabled());
        m_monitor->typeText("si");
        QCOMPARE(word(), "si");

        // Turning the scanner off stops the engine later, and the test waits up to 3 s for
        // engineStopped.
        thread.setScanerIsActive(false);
        QVERIFY(stopped.wait(3000));
        QVERIFY(!thread.paster());
        QVERIFY(!m_monitor->isEnabled());
        m_monitor->typeText("g");
        // With the monitor off, g never reaches the word.
        QCOMPARE(word(), "si");
    }

    void stoppingWaitsForTheEngineThread()
    {
        m_paster.reset();
        {
            ReplaceThrade thread(m_hooks->engine);
            thread.initWithThreadAndModel(m_hooks->engine.typingModel());
            QVERIFY(thread.paster());
            QElapsedTimer stopping;
            stopping.start();
            thread.stop();
            // stop returns within StopWaitMs and has dropped the paster by then.
            QVERIFY(stopping.elapsed() < ReplaceThrade::StopWaitMs);
            QVERIFY(!thread.paster());
            // The engine is started again just before the thread object is destroyed, so
            // destruction must stop a running engine.
            thread.initWithThreadAndModel(m_hooks->engine.typingModel());
        }
        // Destroyed while running: nothing keeps listening.
        QVERIFY(!m_monitor->isEnabled());
    }
};

TALLOWFEN_TEST_MAIN(EventTapTest)
#include "tst_eventtap.moc"
