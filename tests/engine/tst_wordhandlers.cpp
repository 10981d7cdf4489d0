/*
 * Drives the word handlers (clip codes, notes and scripts) through fakes: keys typed into the fake
 * input monitor reach the engine, and the Paster built over it erases and pastes. Each slot gets
 * fresh fakes from init and loses them in cleanup, so no history, shortcut or caret setting
 * carries from one test to the next. Results are read back as the named key presses sent, the
 * texts written to the pasteboard, the clip history, the shortcuts made from clips, the beeps, and
 * the words passed on to the hooks below. settle must follow each burst of typing, since pastes
 * only finish once the application has fetched what was written.
 */
#include "AppFakes.h"
#include "FakeEngine.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "engine/CustomEvent.h"
#include "engine/Paster.h"
#include "engine/StoredItems.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The only pasteboard type read here: writes are decoded from it, the fake application fetches it,
// and the restored clipboard is checked in it.
const QString Utf8 = PasteboardContents::PlainTextUtf8Type;
// The focused application in every test unless one switches it; caret answers are set for its pid,
// which is why setCaret is called with 42 further down.
const ActiveApplication Editor { "TextEdit", "textedit", 42, false };

// Clips, notes and scripts held in lists; the first of a name is found. Clips
// and notes come out as styled text, as the storages hold them.
class FakeStoredItems : public StoredItems
{
public:
    // Returns nullopt when hasHistory is off, which noClipHistoryNoClipCodes uses to show that
    // clip codes then do nothing.
    std::optional<qsizetype> clipCount() override
    {
        return hasHistory ? std::optional(clips.size()) : std::nullopt;
    }
    // Index 0 is the front of clips, "newest" after init; an index outside the list gives nullopt,
    // so ";3" over three clips pastes nothing.
    std::optional<PlainOrStyledText> clipText(qsizetype index) override
    {
        if (index < 0 || index >= clips.size())
            return std::nullopt;
        return StyledText(clips.at(index));
    }
    // removeAt moves the later clips down: after ";x1" the three clips from init become "newest",
    // "oldest".
    void removePastedClip(qsizetype index) override { clips.removeAt(index); }
    // Walks the notes in order and returns the first with an equal name, so a duplicate name
    // behind it is never found.
    std::optional<PlainOrStyledText> noteNamed(const QString &name) override
    {
        for (const auto &[noteName, text] : notes) {
            if (noteName == name)
                return StyledText(text);
        }
        return std::nullopt;
    }
    // Same first-match scan as noteNamed; onlyTheFirstHandlerActs gives a script and a note the
    // name ";0" to check that neither runs once the clip code has acted.
    std::optional<Script> scriptNamed(const QString &name) override
    {
        for (const Script &script : scripts) {
            if (script.name == name)
                return script;
        }
        return std::nullopt;
    }

    // Public so each test can change the lists after init and before it types.
    bool hasHistory = true;
    QStringList clips;
    QList<std::pair<QString, QString>> notes;
    QList<Script> scripts;
};

} // namespace

// Every slot starts from the state init builds: Editor focused, three clips, no notes, scripts or
// shortcuts, and an enabled Paster.
class WordHandlersTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Shared with the engine hooks, which are built from it in init, so later changes to its lists
    // are seen by the handlers.
    std::shared_ptr<FakeStoredItems> m_items;
    // Optional so init can build it anew for each test and cleanup can destroy it before the fakes
    // it uses.
    std::optional<FakeEngine> m_hooks;
    QList<std::shared_ptr<ShortcutTreeNode>> m_created; // shortcuts made from clips, for the Shortcuts tab
    // Borrowed from m_fakes: valid only between init and cleanup.
    FakePasteboard *m_pasteboard = nullptr;
    FakeKeySender *m_keys = nullptr;
    FakeInputMonitor *m_monitor = nullptr;
    FakeWorkspace *m_workspace = nullptr;
    FakeAccessibility *m_accessibility = nullptr;
    // Built over m_hooks->engine, so it must be destroyed first; cleanup does that.
    std::optional<Paster> m_paster;
    // How many pasteboard writes have already been fetched; reset in init because each test has a
    // new pasteboard.
    int m_fetched = 0;

    // The keys reach the engine as if the user typed them into the focused field.
    void type(const QString &keys) { m_monitor->typeText(keys); }

    // The application fetches every paste written since it last looked.
    void fetchWritten()
    {
        // Fetches once per write, so writes made between two checks are each fetched exactly once.
        while (m_fetched < m_pasteboard->writes().size()) {
            m_pasteboard->simulateFetch(Utf8);
            ++m_fetched;
        }
    }

    // Lets the queued key presses and pastes run to their end, the application fetching every paste.
    bool settle(int timeoutMs = 5000)
    {
        // qWaitFor returns false on timeout, so a queue that never settles fails the QVERIFY
        // around each call instead of hanging the test.
        return QTest::qWaitFor(
            [&] {
                fetchWritten();
                // The paste queue is settled once this flag goes false; fetching first lets a
                // paste that waits for the fetch go on.
                return !m_hooks->engine.pasteQueue().getIsSymulateKeypress();
            },
            timeoutMs);
    }

    // Every write in order, each decoded from its UTF-8 data.
    QStringList pasted() const
    {
        QStringList texts;
        for (const PasteboardContents &write : m_pasteboard->writes())
            texts << QString::fromUtf8(write.data(Utf8));
        return texts;
    }

    // Names each press: a chord is "Paste", Delete and LeftArrow by name, any other key by its
    // code, with a count above one added, so a Delete press with count 3 reads "Delete×3"; presses
    // are joined by ", ".
    QString keys() const
    {
        QStringList pressed;
        for (const FakeKeySender::Press &press : m_keys->presses()) {
            const QString name = press.chord          ? "Paste"
                : press.keyCode == MacKeys::Delete    ? "Delete"
                : press.keyCode == MacKeys::LeftArrow ? "Left"
                                                      : QString::number(press.keyCode);
            pressed << (press.count == 1 ? name : QString("%1×%2").arg(name).arg(press.count));
        }
        return pressed.join(", ");
    }

private slots:
    // Order matters: the Paster needs the engine, the engine needs the stored items, and the
    // shortcutCreated connection must exist before any typing.
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // A fixed clock, so the date mark-up in a note expands to a known text (the "14" in
        // notesGoThroughTheMarkUpAndClipsDoNot).
        FakeClock::install(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
        m_pasteboard = m_fakes->pasteboard;
        m_keys = m_fakes->keys;
        m_monitor = m_fakes->input;
        m_workspace = m_fakes->workspace;
        m_workspace->setActiveApplication(Editor);
        m_accessibility = m_fakes->accessibility;
        m_items = std::make_shared<FakeStoredItems>();
        m_items->clips = { "newest", "middle", "oldest" };
        m_fetched = 0;
        m_hooks.emplace(m_items);
        m_created.clear();
        // Collects the shortcuts the engine makes from clips, checked by clipCodes.
        connect(&m_hooks->engine, &Engine::shortcutCreated, this,
            [this](const std::shared_ptr<ShortcutTreeNode> &node) { m_created << node; });
        m_paster.emplace(m_hooks->engine);
        QVERIFY(m_paster->enable());
    }

    // Tears down in reverse order of building: Paster, then the engine, then the fakes they point
    // into.
    void cleanup()
    {
        m_paster.reset();
        m_hooks.reset();
        m_fakes.reset();
    }

    // "pressed" counts one Delete for each typed key of the code, its delimiter included: ";0 " is
    // three keys, so "Delete×3, Paste"; ";0-2\t" is five, so "Delete×5". A row that pastes nothing
    // presses no key at all.
    void clipCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QStringList>("pastes");
        QTest::addColumn<QStringList>("history");
        QTest::addColumn<QStringList>("newShortcuts");
        const QStringList all { "newest", "middle", "oldest" };
        const QStringList none;
        QTest::newRow(";0 the newest") << ";0 "
                                       << "Delete×3, Paste" << QStringList { "newest" } << all << none;
        QTest::newRow(";2 the oldest") << ";2 "
                                       << "Delete×3, Paste" << QStringList { "oldest" } << all << none;
        QTest::newRow(";3 no such clip") << ";3 "
                                         << "" << none << all << none;
        // A run joins the clips from the first index to the second with a line feed after each,
        // the last one included.
        QTest::newRow(";0-2 line feeds")
            << ";0-2\t"
            << "Delete×5, Paste" << QStringList { "newest\nmiddle\noldest\n" } << all << none;
        // A run only goes forward and has at least two clips: ";2-0" and ";1-1" are not taken as
        // clip codes.
        QTest::newRow(";2-0 backwards") << ";2-0 "
                                        << "" << none << all << none;
        QTest::newRow(";1-1 a run of one") << ";1-1 "
                                           << "" << none << all << none;
        QTest::newRow(";0t1 tabs") << ";0t1 "
                                   << "Delete×5, Paste" << QStringList { "newest\tmiddle\t" } << all << none;
        QTest::newRow(";x1 removes the clip")
            << ";x1 "
            << "Delete×4, Paste" << QStringList { "middle" } << QStringList { "newest", "oldest" } << none;
        // Four keys erased: ";1s" and the Return; the clip is pasted and also becomes a new
        // shortcut.
        QTest::newRow(";1s makes a shortcut")
            << ";1s\r"
            << "Delete×4, Paste" << QStringList { "middle" } << all << QStringList { "middle" };
        QTest::newRow(";1x2 no clip code") << ";1x2 "
                                           << "" << none << all << none;
        QTest::newRow(";ab no clip code") << ";ab "
                                          << "" << none << all << none;
        QTest::newRow(";yes no clip code") << ";yes "
                                           << "" << none << all << none;
    }

    // Each paste beeps once; a shortcut made from a clip has an empty name and the clip's text as
    // its expansion.
    void clipCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, pastes);
        QFETCH(QStringList, newShortcuts);
        type(typed);
        QVERIFY(settle());
        QTEST(keys(), "pressed");
        QCOMPARE(pasted(), pastes);
        QCOMPARE(m_hooks->beeps, pastes.size());
        QTEST(m_items->clips, "history");
        QStringList created;
        for (const auto &node : m_created) {
            QCOMPARE(node->name(), QString());
            created << node->expansion()->string();
        }
        QCOMPARE(created, newShortcuts);
        // A word that no handler takes goes on to the hooks below.
        QCOMPARE(m_hooks->wordsWithoutShortcut.size(), pastes.isEmpty() ? 1 : 0);
    }

    // Return and Tab are erased with the clip code only where the focused field took them.
    void clipCodeEndedByReturnOrTab_data()
    {
        // Each row sets the caret the accessibility fake reports, so the handler can tell whether
        // the field took the Return or Tab.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("singleLine");
        QTest::addColumn<QString>("characterBefore");
        QTest::addColumn<int>("answerMs"); // beyond every timeout: no answer, the code is left as typed
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QStringList>("pastes");
        QTest::addColumn<QStringList>("history");
        const QStringList newest { "newest" };
        const QStringList all { "newest", "middle", "oldest" };
        // The character before the caret is still the code's "0": the Return added nothing, so
        // only ";0" is erased, Delete×2.
        QTest::newRow("return in a one-line field")
            << ";0\r" << true << "0" << 0 << "Delete×2, Paste" << newest << all;
        // A line feed before the caret shows the Return went into the text, so it is erased with
        // the code: Delete×3.
        QTest::newRow("return in a text area") << ";0\r" << false << "\n"
                                               << 0 << "Delete×3, Paste" << newest << all;
        QTest::newRow("tab into the text")
            << ";0\t" << false << "\t" << 0 << "Delete×3, Paste" << newest << all;
        // Empty text before the caret in a one-line field: the Tab left the field, and nothing is
        // erased or pasted.
        QTest::newRow("tab to the next field") << ";0\t" << true << "" << 0 << "" << QStringList() << all;
        // An answer 200 ms late is still used.
        QTest::newRow("answer after the first timeout")
            << ";0\r" << true << "0" << 200 << "Delete×2, Paste" << newest << all;
        QTest::newRow("no answer at all") << ";0\r" << true << "0" << 10'000 << "" << QStringList() << all;
        // A clip to be removed stays where nothing was pasted.
        QTest::newRow(";x1, tab into the text")
            << ";x1\t" << false << "\t" << 0 << "Delete×4, Paste" << QStringList { "middle" }
            << QStringList { "newest", "oldest" };
        QTest::newRow(";x1, tab to the next field")
            << ";x1\t" << true << "" << 0 << "" << QStringList() << all;
    }

    // The caret answer comes after answerMs; 10 is passed to the fake as stands. The check on
    // caretQueries shows the field was asked each time.
    void clipCodeEndedByReturnOrTab()
    {
        QFETCH(QString, typed);
        QFETCH(bool, singleLine);
        QFETCH(QString, characterBefore);
        QFETCH(int, answerMs);
        QFETCH(QStringList, pastes);
        m_accessibility->setCaret(
            Editor.pid, TextCaret { Editor.pid, 10, characterBefore, singleLine }, answerMs);
        type(typed);
        QVERIFY(settle());
        QTEST(keys(), "pressed");
        QCOMPARE(pasted(), pastes);
        QTEST(m_items->clips, "history");
        QVERIFY(!m_accessibility->caretQueries().isEmpty());
    }

    // With clipCount giving nullopt, ";0 " is not handled as a clip code: no key is sent.
    void noClipHistoryNoClipCodes()
    {
        m_items->hasHistory = false;
        type(";0 ");
        QVERIFY(settle());
        QCOMPARE(keys(), QString());
    }

    // With clips off, ";0" is free to match a note; ";1" matches nothing and is passed on once to
    // the hooks, in the form the expected string shows.
    void clipsOffLeaveTheWordToNotesAndScripts()
    {
        m_hooks->clipsOff = true;
        m_items->notes = { { ";0", "a note" } };
        type(";0 ");
        QVERIFY(settle());
        type(";1 ");
        QVERIFY(settle());
        QCOMPARE(pasted(), QStringList { "a note" });
        QCOMPARE(m_hooks->wordsWithoutShortcut, QStringList { ";1| |TextEdit" });
    }

    // ";0" names a clip code, a note and a script at once; only the clip code acts, with one
    // erase, one paste and one beep.
    void onlyTheFirstHandlerActs()
    {
        m_items->notes = { { ";0", "a note" } };
        m_items->scripts = { { ";0", "Shell", "echo script" }, { "n", "Shell", "echo script" } };
        type(";0 ");
        QVERIFY(settle());
        QCOMPARE(keys(), QString("Delete×3, Paste"));
        QCOMPARE(pasted(), QStringList { "newest" });
        QCOMPARE(m_hooks->beeps, 1);
    }

    // The same "%d" stays literal in a clip but is expanded in a note by the fixed clock.
    void notesGoThroughTheMarkUpAndClipsDoNot()
    {
        m_items->clips = { "%d of the clip" };
        m_items->notes = { { "day", "%d of the note%|!" } };
        type(";0 ");
        QVERIFY(settle());
        type("day ");
        QVERIFY(settle());
        // A note is styled text, where the cursor mark is kept as it stands and the caret stays at the end.
        QCOMPARE(pasted(), (QStringList { "%d of the clip", "14 of the note%|!" }));
        QCOMPARE(keys(), QString("Delete×3, Paste, Delete×4, Paste"));
        QCOMPARE(m_hooks->beeps, 2);
    }

    void noteTakesTheDelimiterWhenItsShortcutAsksForIt()
    {
        // A shortcut of the same name without an expansion does not expand, but it says whether the delimiter
        // follows.
        m_hooks->shortcuts
            = { ShortcutSamples::group(0, {}, { ShortcutSamples::shortcut("sig", std::nullopt, true) }) };
        // The note gives the text, and the shortcut of the same name adds the Tab behind it.
        m_items->notes = { { "sig", "Ann" } };
        type("sig\t");
        QVERIFY(settle());
        QCOMPARE(pasted(), QStringList { "Ann\t" });
    }

    // Each row switches off the one feature its word would reach.
    void switchedOffFeaturesDoNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("clipsOff");
        QTest::addColumn<bool>("notesOff");
        QTest::addColumn<bool>("scriptsOff");
        QTest::newRow("clips") << ";0 " << true << false << false;
        QTest::newRow("notes") << "memo " << false << true << false;
        QTest::newRow("scripts") << "sx " << false << false << true;
    }

    // The word is passed on once to the hooks, and nothing is erased. The wait gives a script time
    // to start, since settle alone could return at once with nothing queued.
    void switchedOffFeaturesDoNothing()
    {
        QFETCH(QString, typed);
        QFETCH(bool, clipsOff);
        QFETCH(bool, notesOff);
        QFETCH(bool, scriptsOff);
        m_hooks->clipsOff = clipsOff;
        m_hooks->notesOff = notesOff;
        m_hooks->scriptsOff = scriptsOff;
        m_items->notes = { { "memo", "a note" } };
        m_items->scripts = { { "sx", "Shell", "echo hello" } };
        type(typed);
        QTest::qWait(300);
        QVERIFY(settle());
        QCOMPARE(keys(), QString());
        QCOMPARE(m_hooks->wordsWithoutShortcut.size(), 1);
    }

    // The output is pasted unchanged: each echo adds a line feed and "%d" is not expanded.
    void scriptOutputIsPastedAsItIs()
    {
        m_items->scripts = { { "sx", "Shell", "echo hello; echo '%d'" } };
        type("sx ");
        QVERIFY(QTest::qWaitFor([&] { return !pasted().isEmpty(); }, 10'000));
        QVERIFY(settle());
        QCOMPARE(pasted(), QStringList { "hello\n%d\n" });
        QCOMPARE(keys(), QString("Delete×3, Paste"));
        QCOMPARE(m_hooks->beeps, 1);
    }

    // A failing or silent script still has its name erased (Delete×3) but pastes nothing; the
    // AppleScript row presses no key at all.
    void scriptThatPastesNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("logged");
        QTest::newRow("failing") << "Shell"
                                 << "echo half; exit 1"
                                 << "Delete×3"
                                 << "failed with exit code 1";
        QTest::newRow("printing nothing") << "Shell"
                                          << "true"
                                          << "Delete×3" << QString();
        // A script that cannot run here leaves what was typed.
        QTest::newRow("AppleScript") << "AppleScript"
                                     << "return 1"
                                     << ""
                                     << "AppleScript scripts cannot run on Linux";
    }

    // The expected warning is escaped so it is matched as plain text. The second wait gives the
    // script time to end; it neither beeps nor passes the word on.
    void scriptThatPastesNothing()
    {
        QFETCH(QString, language);
        QFETCH(QString, script);
        QFETCH(QString, logged);
        if (!logged.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(logged)));
        m_items->scripts = { { "sx", language, script } };
        type("sx ");
        QTest::qWait(1000);
        QVERIFY(settle());
        QTEST(keys(), "pressed");
        QVERIFY(pasted().isEmpty());
        QCOMPARE(m_hooks->beeps, 0);
        QVERIFY(m_hooks->wordsWithoutShortcut.isEmpty());
    }

    // Words typed while a script runs are replaced at once. Its output still goes where its name was typed,
    // in front of them as they were replaced, unless the caret was left inside an expansion; then it is
    // kept as the newest clip.
    void slowScriptDoesNotHoldUpTyping_data()
    {
        // Worked row "clip code": "slow " is erased (Delete×5), ";0 " is replaced at once
        // (Delete×3, Paste "newest"), "ok" is typed, and the late output then erases "newest" plus
        // "ok", 8 keys, and pastes "late\n" in front of them.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("typedAfter"); // once the word typed meanwhile has been replaced
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<bool>("kept");
        QTest::newRow("clip code") << ";0 "
                                   << "ok"
                                   << "Delete×5, Delete×3, Paste, Delete×8, Paste"
                                   << QStringList { "newest", "late\nnewestok" } << false;
        // "be right back " is 14 characters, hence Delete×14 before the paste with the output in
        // front.
        QTest::newRow("expansion with its space")
            << "brb "
            << ""
            << "Delete×5, Delete×4, Paste, Delete×14, Paste"
            << QStringList { "be right back ", "late\nbe right back " } << false;
        QTest::newRow("another script's output") << "sx "
                                                 << ""
                                                 << "Delete×5, Delete×3, Paste, Delete×6, Paste"
                                                 << QStringList { "hello\n", "late\nhello\n" } << false;
        // The cursor mark leaves the caret two characters back (Left×2), so the output cannot be
        // placed and stays on the clipboard as "late\n".
        QTest::newRow("expansion leaves the caret inside")
            << "dear "
            << ""
            << "Delete×5, Delete×5, Paste, Left×2" << QStringList { "Dear , ", "late\n" } << true;
    }

    // The script's shell loop waits for the file, so it is still running while typed is handled;
    // creating the file lets it print "late".
    void slowScriptDoesNotHoldUpTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, typedAfter);
        QFETCH(QStringList, writes);
        QFETCH(bool, kept);
        m_hooks->shortcuts = { ShortcutSamples::group(0, {},
            { ShortcutSamples::shortcut("brb", QString("be right back"), true),
                ShortcutSamples::shortcut("dear", QString("Dear %|,"), true) }) };
        // The slow script ends once the file is there (or after ten seconds, should the test fail first).
        const QTemporaryDir dir;
        const QString done = dir.filePath("done");
        // Up to 500 checks 0.02 s apart, about ten seconds, before it gives up and prints anyway.
        const QString waitForDone
            = "for i in $(seq 500); do [ -e '%1' ] && break; sleep 0.02; done; echo late";
        m_items->scripts = { { "slow", "Shell", waitForDone.arg(done) }, { "sx", "Shell", "echo hello" } };
        type("slow ");
        QVERIFY(settle());
        type(typed);
        QVERIFY(QTest::qWaitFor([&] { return !pasted().isEmpty(); }, 10'000));
        QVERIFY(settle());
        QCOMPARE(pasted(), writes.mid(0, 1));
        type(typedAfter);
        if (kept)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("it is kept as the newest clip"));
        // Opening for writing creates the file the script waits for.
        QVERIFY(QFile(done).open(QIODevice::WriteOnly));
        QVERIFY(QTest::qWaitFor([&] { return pasted().size() == 2; }, 10'000));
        QVERIFY(settle());
        QCOMPARE(pasted(), writes);
        QTEST(keys(), "pressed");
        // The user's (empty) clipboard is back after a paste; a kept output stays.
        QCOMPARE(QString::fromUtf8(m_pasteboard->contents().data(Utf8)), kept ? writes.last() : QString());
    }

    // Worked row "typing on": "sx " is erased (Delete×3), then "the d" typed meanwhile (5 keys) is
    // erased and pasted again behind the output, "hello\nthe d".
    void keysTypedDuringAScriptRunAreTypedAgainBehindItsOutput_data()
    {
        QTest::addColumn<QString>("typedOn"); // after "the"
        QTest::addColumn<bool>("oneLine"); // what the focused field tells of itself
        QTest::addColumn<bool>("clickMeanwhile");
        QTest::addColumn<bool>("otherApplicationMeanwhile");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<QString>("clipboard"); // after the paste: the user's (empty) one is back
        QTest::newRow("typing on") << " d" << false << false << false << "Delete×3, Delete×5, Paste"
                                   << QStringList { "hello\nthe d" } << "";
        // The Return went into the text, so six keys are erased and the Return is pasted again.
        QTest::newRow("a Return in a text area")
            << "\r d" << false << false << false << "Delete×3, Delete×6, Paste"
            << QStringList { "hello\nthe\n d" } << "";
        // The field took no character for the Return: it is neither erased nor typed again.
        QTest::newRow("a Return in a one-line field")
            << "\r d" << true << false << false << "Delete×3, Delete×5, Paste"
            << QStringList { "hello\nthe d" } << "";
        // Nothing typed is lost, and the output is not pasted somewhere else: it is kept as the newest clip.
        QTest::newRow("a click") << " d" << false << true << false << "Delete×3" << QStringList { "hello\n" }
                                 << "hello\n";
        QTest::newRow("another application")
            << " d" << false << false << true << "Delete×3" << QStringList { "hello\n" } << "hello\n";
        // The Tab may have moved the focus, and the keys after it went wherever the focus is now.
        QTest::newRow("a Tab and keys after it")
            << "\t d" << false << false << false << "Delete×3" << QStringList { "hello\n" } << "hello\n";
    }

    // The sleep keeps the script running while "the" and typedOn reach the field; a click or a
    // switch to another application comes between them.
    void keysTypedDuringAScriptRunAreTypedAgainBehindItsOutput()
    {
        QFETCH(QString, typedOn);
        QFETCH(bool, oneLine);
        QFETCH(bool, clickMeanwhile);
        QFETCH(bool, otherApplicationMeanwhile);
        QFETCH(QStringList, writes);
        QFETCH(QString, clipboard);
        m_items->scripts = { { "sx", "Shell", "sleep 0.3; echo hello" } };
        m_accessibility->setCaret(42, TextCaret { 42, 5, "d", oneLine });
        type("sx ");
        QVERIFY(settle());
        type("the");
        if (clickMeanwhile)
            m_monitor->pressMouse(MouseButton::Left);
        if (otherApplicationMeanwhile)
            m_workspace->setActiveApplication({ "Terminal", "xterm", 43, false });
        type(typedOn);
        if (!clipboard.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("it is kept as the newest clip"));
        QVERIFY(QTest::qWaitFor([&] { return !pasted().isEmpty(); }, 10'000));
        QVERIFY(settle());
        QTEST(keys(), "pressed");
        QCOMPARE(pasted(), writes);
        QCOMPARE(QString::fromUtf8(m_pasteboard->contents().data(Utf8)), clipboard);
    }

    // Each "pressed" count includes the three held keys "abc" that arrive while the word is
    // handled.
    void keysTypedDuringAnEraseOrAPasteAreTypedAgain_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QStringList>("writes");
        QTest::addColumn<bool>("atHand");
        // The caret stays behind what was typed: no move back.
        QTest::newRow("clip code") << ";0 "
                                   << "Delete×6, Paste" << QStringList { "newest", "newestabc" } << false;
        QTest::newRow("script name") << "sx "
                                     << "Delete×6, Paste, Delete×3, Paste"
                                     << QStringList { "abc", "hello\nabc" } << false;
        // The erase goes out while the word's end is reported: the script's place is where the word was,
        // not behind the keys the erase heard of.
        QTest::newRow("script name, clipboard at hand")
            << "sx "
            << "Delete×6, Paste, Delete×3, Paste" << QStringList { "abc", "hello\nabc" } << true;
        QTest::newRow("help word") << "hlp "
                                   << "Delete×7, Paste" << QStringList { "abc" } << false;
    }

    // "abc" reaches the application while the clipboard is written for the word; the user's clipboard
    // is saved at once where it is at hand.
    void keysTypedDuringAnEraseOrAPasteAreTypedAgain()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, writes);
        QFETCH(bool, atHand);
        // Chooses whether the fake pasteboard has the user's contents at hand when the word is
        // handled.
        m_pasteboard->setContentsAtHand(atHand);
        m_hooks->shortcuts = { ShortcutSamples::group(
            0, {}, { ShortcutSamples::shortcut("hlp", QString(Paster::HelpExpansion)) }) };
        m_items->scripts = { { "sx", "Shell", "echo hello" } };
        // "abc" is typed while a key is held, and reaches the application while the clipboard is
        // written for the word.
        m_monitor->typeWhileHeld({ "abc" });
        type(typed);
        // Waits for the expected number of writes, fetching inside the wait as settle does so each
        // paste can finish.
        QVERIFY(QTest::qWaitFor(
            [&] {
                fetchWritten();
                return pasted().size() == writes.size();
            },
            10'000));
        QVERIFY(settle());
        QTEST(keys(), "pressed");
        QCOMPARE(pasted(), writes);
    }
};

TALLOWFEN_TEST_MAIN(WordHandlersTest)
#include "tst_wordhandlers.moc"
