#include "AppFakes.h"
#include "FakeEngine.h"
#include "ShortcutSamples.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "engine/CustomEvent.h"
#include "engine/DelimiterCheck.h"
#include "engine/FetchWait.h"
#include "engine/Paster.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeKeySender.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeWorkspace.h"

namespace {

const QString Utf8 = PasteboardContents::PlainTextUtf8Type;
const PasteboardContents EarlierContents = PasteboardContents::plainText("earlier");

QString plainTextOf(const PasteboardContents &contents)
{
    return QString::fromUtf8(contents.data(Utf8));
}

} // namespace

class PasterTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    ShortcutNodeList m_shortcuts;
    std::optional<FakeEngine> m_hooks;
    FakePasteboard *m_pasteboard = nullptr;
    FakeKeySender *m_keys = nullptr;
    FakeWorkspace *m_workspace = nullptr;
    FakeAccessibility *m_accessibility = nullptr;
    std::optional<Paster> m_paster;

    // Each code point is one key press.
    void type(const QString &keys)
    {
        for (char32_t codePoint : keys.toStdU32String())
            m_paster->charReceived(QString::fromUcs4(&codePoint, 1));
    }

    // The keys pressed so far, e.g. "Delete×4, Paste, Left×2".
    QString keys() const
    {
        QStringList pressed;
        for (const FakeKeySender::Press &press : m_keys->presses()) {
            if (!press.typed.isEmpty()) {
                pressed << QString("Type \"%1\"").arg(press.typed);
                continue;
            }
            if (press.chord) {
                pressed << (press.chord == KeySender::Chord::Paste ? "Paste" : "other chord");
                continue;
            }
            QString name = press.keyCode == MacKeys::Delete ? "Delete"
                : press.keyCode == MacKeys::LeftArrow       ? "Left"
                : press.keyCode == MacKeys::V               ? "V"
                : press.keyCode == MacKeys::Space           ? "Space"
                : press.keyCode == MacKeys::Return          ? "Return"
                                                            : QString::number(press.keyCode);
            if (press.flags == MacKeys::Command)
                name.prepend("Cmd+");
            else if (press.flags != 0)
                name.prepend(QString::number(press.flags, 16) + "+");
            pressed << (press.count == 1 ? name : QString("%1×%2").arg(name).arg(press.count));
        }
        return pressed.join(", ");
    }

    // The application fetches the engine's paste number `index` (from 0) as soon as it is written.
    bool fetchPaste(int index)
    {
        if (!QTest::qWaitFor([&] { return m_pasteboard->writes().size() > index; }, 3000))
            return false;
        return m_pasteboard->simulateFetch(Utf8);
    }

    bool sequenceEnded() const
    {
        // A paste no application fetches holds the queue until the limit for a late fetch.
        return QTest::qWaitFor([this] { return !m_hooks->engine.pasteQueue().getIsSymulateKeypress(); },
            CustomEvent::LateFetchLimitMs + 3000);
    }

    // Types the keys; the application fetches the one paste expected (none for an empty text) at once.
    void typeAndFetch(const QString &typed, const QString &pasted)
    {
        type(typed);
        if (!pasted.isEmpty()) {
            QVERIFY(fetchPaste(0));
            QCOMPARE(plainTextOf(m_pasteboard->writes().first()), pasted);
        }
        QVERIFY(sequenceEnded());
    }

    // The user types "x" behind the expansion of "sig " in an application that reads a paste a known
    // number of times, and it fetches the text once; the clipboard held other contents before.
    void typeBehindAFetchedPaste()
    {
        m_keys->setReadsPasteAgain(false);
        m_keys->setPastedText([this] { return plainTextOf(m_pasteboard->contents()); });
        m_pasteboard->setForeignContents(EarlierContents);
        type("sig ");
        QVERIFY(QTest::qWaitFor([&] { return m_keys->typedKeysHeld(); }));
        m_keys->userTypes("x");
        QVERIFY(fetchPaste(0));
    }

    // The key typed behind the paste follows its text, and the earlier contents are back.
    void verifyTheKeyFollowsThePaste()
    {
        QVERIFY(sequenceEnded());
        QCOMPARE(m_keys->field(), QString("Best, Annx|"));
        QCOMPARE(m_pasteboard->contents(), EarlierContents);
    }

private slots:
    void initTestCase()
    {
        namespace S = ShortcutSamples;
        m_shortcuts = { S::group(0, {},
            { S::shortcut("sig", QString("Best, Ann")), S::shortcut("sigs", QString("Best, Ann"), true),
                S::shortcut("dear", QString("Dear %|,"), true), S::shortcut("q", QString("one letter")),
                S::shortcut("help", QString("%hotkey:help%")),
                S::shortcut("prefs", QString("%hotkey:preferences%")),
                S::shortcut(QString::fromUtf8("\xF0\x9F\x98\x80x"), QString("smile")),
                S::shortcut("flag",
                    QString::fromUtf8("%|\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
                                      "e\xCC\x81")),
                S::shortcut("boldsig", StyledSamples::bold("Ann"), true),
                S::shortcut("pic", StyledSamples::aPictureB()), S::shortcut("today", QString("%d.%m.")) }) };
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        FakeClock::install(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
        m_pasteboard = m_fakes->pasteboard;
        m_keys = m_fakes->keys;
        m_workspace = m_fakes->workspace;
        m_workspace->setActiveApplication({ "TextEdit", "textedit", 42, false });
        m_accessibility = m_fakes->accessibility;
        m_hooks.emplace();
        m_hooks->shortcuts = m_shortcuts;
        m_paster.emplace(m_hooks->engine);
    }

    void cleanup()
    {
        m_paster.reset();
        m_hooks.reset();
        m_fakes.reset();
    }

    void typing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("pasted"); // empty: nothing is pasted
        QTest::addColumn<int>("beeps");
        QTest::addColumn<QStringList>("withoutShortcut");
        QTest::newRow("hit") << "sig "
                             << "Delete×4, Paste"
                             << "Best, Ann" << 1 << QStringList();
        QTest::newRow("Delete edits the word") << "sia\x7Fg "
                                               << "Delete×4, Paste"
                                               << "Best, Ann" << 1 << QStringList();
        QTest::newRow("one letter is dropped") << "a "
                                               << ""
                                               << "" << 0 << QStringList();
        QTest::newRow("one-letter abbreviation never expands") << "q "
                                                               << ""
                                                               << "" << 0 << QStringList();
        QTest::newRow("cursor mark and inserted space") << "dear "
                                                        << "Delete×5, Paste, Left×2"
                                                        << "Dear , " << 1 << QStringList();
        QTest::newRow("return is typed again as a line break") << "sigs\r"
                                                               << "Delete×5, Paste"
                                                               << "Best, Ann\n"
                                                               << 1 << QStringList();
        QTest::newRow("tab is typed again") << "sigs\t"
                                            << "Delete×5, Paste"
                                            << "Best, Ann\t" << 1 << QStringList();
        QTest::newRow("space only when asked") << "sig\n"
                                               << "Delete×4, Paste"
                                               << "Best, Ann" << 1 << QStringList();
        QTest::newRow("no shortcut goes on") << "nope "
                                             << ""
                                             << "" << 0 << QStringList { "nope| |TextEdit" };
        QTest::newRow("punctuation belongs to the word") << "(sig\n"
                                                         << ""
                                                         << "" << 0 << QStringList { "(sig|\n|TextEdit" };
        QTest::newRow("one Delete per code point")
            << QString::fromUtf8("\xF0\x9F\x98\x80x ") << "Delete×3, Paste"
            << "smile" << 1 << QStringList();
        QTest::newRow("caret moves by whole characters")
            << "flag "
            << "Delete×5, Paste, Left×2"
            << QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"
                                 "e\xCC\x81")
            << 1 << QStringList();
        QTest::newRow("date codes") << "today "
                                    << "Delete×6, Paste"
                                    << "14.03." << 1 << QStringList();
    }

    void typing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        typeAndFetch(typed, pasted);
        QTEST(keys(), "pressed");
        QTEST(m_hooks->beeps, "beeps");
        QTEST(m_hooks->wordsWithoutShortcut, "withoutShortcut");
        QVERIFY(m_paster->myModel().curTextBuffer().prefix().isEmpty());
        // The clipboard was empty before the paste, and is emptied again after it.
        QCOMPARE(m_pasteboard->writes().size(), pasted.isEmpty() ? 0 : 1);
        QCOMPARE(m_pasteboard->clearCount(), pasted.isEmpty() ? 0 : 1);
    }

    // Return and Tab are erased with the word, and typed again, only where the focused field took them.
    void delimiterTheFieldMayNotTake_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("singleLine");
        QTest::addColumn<QString>("characterBefore");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("pasted"); // empty: nothing is pasted
        QTest::newRow("return in a one-line field") << "sigs\r" << true << "s"
                                                    << "Delete×4, Paste"
                                                    << "Best, Ann";
        QTest::newRow("return in a text area") << "sigs\r" << false << "\n"
                                               << "Delete×5, Paste"
                                               << "Best, Ann\n";
        QTest::newRow("return after indentation") << "sigs\r" << false << " "
                                                  << "Delete×5, Paste"
                                                  << "Best, Ann\n";
        QTest::newRow("cursor mark, return not taken") << "dear\r" << true << "r"
                                                       << "Delete×4, Paste, Left"
                                                       << "Dear ,";
        QTest::newRow("tab into the text") << "sigs\t" << false << "\t"
                                           << "Delete×5, Paste"
                                           << "Best, Ann\t";
        QTest::newRow("tab to the next one-line field") << "sigs\t" << true << ""
                                                        << ""
                                                        << "";
        QTest::newRow("tab to the next text area") << "sig\t" << false << "x"
                                                   << ""
                                                   << "";
    }

    void delimiterTheFieldMayNotTake()
    {
        QFETCH(QString, typed);
        QFETCH(bool, singleLine);
        QFETCH(QString, characterBefore);
        QFETCH(QString, pasted);
        m_accessibility->setCaret(42, TextCaret { 42, 10, characterBefore, singleLine });
        typeAndFetch(typed, pasted);
        QTEST(keys(), "pressed");
        // A multi-line field that shows no tab may not have handled the Tab yet: it is asked again.
        const int questions = pasted.isEmpty() && !singleLine ? 1 + DelimiterCheck::TabRetries : 1;
        QCOMPARE(m_accessibility->caretQueries(), QList<qint64>(questions, 42));
        QCOMPARE(m_pasteboard->writes().size(), pasted.isEmpty() ? 0 : 1);
    }

    // A field too busy to answer in time, or asked while its application's focus is between two elements,
    // is asked again until it tells; one that never does keeps the word as typed, since taking the key as
    // typed would erase a character before the word or replace in the next field.
    void delimiterAskedAgainUntilTheFieldTells_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("singleLine");
        QTest::addColumn<int>("answerMs");
        QTest::addColumn<int>("focusMoving"); // questions asked while the focus moves
        QTest::addColumn<int>("questions");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("pasted"); // empty: nothing is pasted
        const int never = 1 + DelimiterCheck::LateRetries;
        QTest::newRow("answer after the first timeout")
            << "sigs\r" << true << DelimiterCheck::AnswerTimeoutMs * 4 << 0 << 2 << "Delete×4, Paste"
            << "Best, Ann";
        QTest::newRow("return while the focus moves") << "sigs\r" << true << 0 << 2 << 3 << "Delete×4, Paste"
                                                      << "Best, Ann";
        QTest::newRow("tab while the focus moves to a one-line field")
            << "sigs\t" << true << 0 << 1 << 2 << ""
            << "";
        QTest::newRow("no answer at all") << "sigs\r" << true << 10'000 << 0 << never << ""
                                          << "";
        QTest::newRow("focus that never settles") << "sigs\t" << false << 0 << 1000 << never << ""
                                                  << "";
    }

    void delimiterAskedAgainUntilTheFieldTells()
    {
        QFETCH(QString, typed);
        QFETCH(bool, singleLine);
        QFETCH(int, answerMs);
        QFETCH(int, focusMoving);
        QFETCH(int, questions);
        QFETCH(QString, pasted);
        const QString characterBefore = typed.right(2).left(1);
        m_accessibility->setCaret(42, TextCaret { 42, 10, characterBefore, singleLine }, answerMs);
        m_accessibility->moveFocus(42, focusMoving);
        typeAndFetch(typed, pasted);
        QTEST(keys(), "pressed");
        QCOMPARE(m_accessibility->caretQueries(), QList<qint64>(questions, 42));
        QCOMPARE(m_pasteboard->writes().size(), pasted.isEmpty() ? 0 : 1);
    }

    // A terminal's screen reads as neither single- nor multi-line text, and shows no tab character for a
    // Tab; the program in it took the key all the same, so the word is erased with it.
    void terminalTakesReturnAndTab_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("characterBefore");
        QTest::addColumn<QString>("pasted");
        QTest::newRow("return") << "sigs\r"
                                << ""
                                << "Best, Ann\n";
        QTest::newRow("tab shown as spaces") << "sigs\t"
                                             << " "
                                             << "Best, Ann\t";
    }

    void terminalTakesReturnAndTab()
    {
        QFETCH(QString, typed);
        QFETCH(QString, characterBefore);
        QFETCH(QString, pasted);
        m_accessibility->setCaret(42, TextCaret { 42, 10, characterBefore, false, true });
        typeAndFetch(typed, pasted);
        QCOMPARE(keys(), QString("Delete×5, Paste"));
        QCOMPARE(m_accessibility->caretQueries(), QList<qint64> { 42 });
    }

    void emojiWordOpensThePalette()
    {
        type(";emo ");
        QCOMPARE(m_hooks->emojiPalettes, 1);
        QCOMPARE(keys(), QString());
        QVERIFY(m_hooks->wordsWithoutShortcut.isEmpty());
        QVERIFY(m_paster->myModel().curTextBuffer().prefix().isEmpty());
    }

    void shortcutsSwitchedOff()
    {
        m_hooks->shortcutsOff = true;
        type("sig nope ");
        QVERIFY(sequenceEnded());
        QCOMPARE(keys(), QString());
        QVERIFY(m_pasteboard->writes().isEmpty());
        QCOMPARE(m_hooks->wordsWithoutShortcut, QStringList { "nope| |TextEdit" }); // a hit goes nowhere else
    }

    void lookupHonoursTheActiveApplication()
    {
        m_hooks->shortcuts
            = { ShortcutSamples::group(2, { "Mail" }, { ShortcutSamples::shortcut("sig", QString("x")) }) };
        type("sig ");
        QCOMPARE(m_hooks->wordsWithoutShortcut, QStringList { "sig| |TextEdit" });
        m_workspace->setActiveApplication({ "Mail", "mail", 43, false });
        type("sig ");
        QVERIFY(fetchPaste(0));
        QCOMPARE(plainTextOf(m_pasteboard->writes().first()), QString("x"));
    }

    void commandExpansions_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notification");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("help") << "help " << Engine::HelpNotification << "Delete×5";
        QTest::newRow("preferences") << "prefs " << MSettings::OpenShortcutTabNotification << "Delete×6";
    }

    void commandExpansions()
    {
        QFETCH(QString, typed);
        QFETCH(QString, notification);
        int posted = 0;
        const auto token = NotificationCenter::defaultCenter().addObserver(
            notification, [&](const Notification &) { ++posted; });
        type(typed);
        NotificationCenter::defaultCenter().removeObserver(token);
        QVERIFY(sequenceEnded());
        QCOMPARE(posted, 1);
        QTEST(keys(), "pressed");
        QCOMPARE(m_hooks->beeps, 1);
        QVERIFY(m_pasteboard->writes().isEmpty());
    }

    void styledExpansionContinuesItsStyleOverTheDelimiter()
    {
        type("boldsig ");
        QVERIFY(fetchPaste(0));
        const PasteboardContents written = m_pasteboard->writes().first();
        QCOMPARE(plainTextOf(written), QString("Ann "));
        const StyledText pasted
            = StyledText::fromHtml(QString::fromUtf8(written.data(PasteboardContents::HtmlType)));
        QCOMPARE(pasted.string(), QString("Ann "));
        QVERIFY(pasted.attributesAt(3).bold);
    }

    // A program that reads the clipboard again and again never lets the fetches of a styled paste pause;
    // the queue still goes on, and the user's clipboard comes back.
    void clipboardReadAgainAndAgainStillEndsTheWait()
    {
        type("boldsig ");
        QVERIFY(fetchPaste(0));
        QVERIFY(QTest::qWaitFor(
            [&] {
                m_pasteboard->simulateFetch(Utf8);
                return !m_hooks->engine.pasteQueue().getIsSymulateKeypress();
            },
            10'000));
        QCOMPARE(m_pasteboard->clearCount(), 1);
    }

    void pictureIsWrittenAsItsFileName()
    {
        type("pic ");
        QVERIFY(fetchPaste(0));
        const PasteboardContents written = m_pasteboard->writes().first();
        QCOMPARE(plainTextOf(written), QString("a(pic.png)\uFFFCb"));
        QVERIFY(written.contains(PasteboardContents::HtmlType));
    }

    void menuPicks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<bool>("styled");
        QTest::newRow("date code") << "%d"
                                   << "Paste"
                                   << "14" << false;
        QTest::newRow("cursor mark") << "Hi %|there"
                                     << "Paste, Left×5"
                                     << "Hi there" << false;
        QTest::newRow("percent and a word") << "50% off"
                                            << "Paste"
                                            << "50{syntax error}% off" << true;
    }

    void menuPicks()
    {
        QFETCH(QString, text);
        QFETCH(QString, pasted);
        type("si");
        m_paster->OnMenuClickPateClipShortcutNotes(PlainOrStyledText(text));
        QVERIFY(m_paster->myModel().curTextBuffer().prefix().isEmpty());
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QCOMPARE(plainTextOf(m_pasteboard->writes().first()), pasted);
        QTEST(m_pasteboard->writes().first().contains(PasteboardContents::HtmlType), "styled");
        QTEST(keys(), "pressed");
        QCOMPARE(m_hooks->beeps, 0);
    }

    // An application that drops spaces or line breaks from the end of a paste gets them as keys behind it.
    void endTheApplicationDropsIsPressedBehindThePaste_data()
    {
        QTest::addColumn<QString>("dropped");
        QTest::addColumn<bool>("menuPick");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("space") << " " << false << "sigs "
                               << "Best, Ann"
                               << "Delete×5, Paste, Space";
        QTest::newRow("line break") << "\n"
                                    << false << "sigs\r"
                                    << "Best, Ann"
                                    << "Delete×5, Paste, Return";
        QTest::newRow("an end the application keeps") << "\n"
                                                      << false << "sigs "
                                                      << "Best, Ann "
                                                      << "Delete×5, Paste";
        QTest::newRow("styled") << " " << false << "boldsig "
                                << "Ann"
                                << "Delete×8, Paste, Space";
        QTest::newRow("caret moves from behind the end") << " " << false << "dear "
                                                         << "Dear ,"
                                                         << "Delete×5, Paste, Space, Left×2";
        QTest::newRow("menu pick") << " " << true << "Hi %|there  "
                                   << "Hi there"
                                   << "Paste, Space×2, Left×7";
        QTest::newRow("nothing but spaces is pasted whole") << " " << true << "  "
                                                            << "  "
                                                            << "Paste";
    }

    void endTheApplicationDropsIsPressedBehindThePaste()
    {
        QFETCH(QString, dropped);
        QFETCH(bool, menuPick);
        QFETCH(QString, typed);
        QFETCH(QString, pasted);
        m_keys->setDroppedAtPasteEnd(dropped);
        if (menuPick)
            m_paster->OnMenuClickPateClipShortcutNotes(PlainOrStyledText(typed));
        else
            type(typed);
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QCOMPARE(plainTextOf(m_pasteboard->writes().first()), pasted);
        QTEST(keys(), "pressed");
    }

    // The keys typed meanwhile land behind the pressed end, as behind a paste the application kept whole.
    void keysTypedMeanwhileFollowThePressedEnd()
    {
        m_keys->setDroppedAtPasteEnd(" ");
        m_keys->setPastedText([this] { return plainTextOf(m_pasteboard->contents()); });
        m_keys->userTypes("sigs ");
        type("sigs ");
        QVERIFY(QTest::qWaitFor([&] { return m_keys->typedKeysHeld(); }));
        m_keys->userTypes("an");
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_keys->field(), QString("Best, Ann an|"));
    }

    // Where the application has no paste chord, or it would stop at a question, the text is typed: the
    // user's clipboard is neither read nor written. What keys cannot type is not pasted, and nothing erased.
    void typedRoad_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("expansion") << "sig "
                                   << "Delete×4, Type \"Best, Ann\"";
        QTest::newRow("cursor mark") << "dear "
                                     << "Delete×5, Type \"Dear , \", Left×2";
        QTest::newRow("line break typed again") << "sigs\r"
                                                << "Delete×5, Type \"Best, Ann\n\"";
        QTest::newRow("a picture leaves the word") << "pic "
                                                   << "";
    }

    void typedRoad()
    {
        QFETCH(QString, typed);
        m_keys->setPasteRoad(KeySender::PasteRoad::Typed);
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        type(typed);
        QVERIFY(sequenceEnded());
        QTEST(keys(), "pressed");
        QVERIFY(m_pasteboard->writes().isEmpty());
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    void typedMenuPick_data()
    {
        QTest::addColumn<PlainOrStyledText>("text");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("cursor mark") << PlainOrStyledText(QString("Hi %|there"))
                                     << "Type \"Hi there\", Left×5";
        QTest::newRow("a picture is not pasted") << PlainOrStyledText(StyledSamples::aPictureB()) << "";
    }

    void typedMenuPick()
    {
        QFETCH(PlainOrStyledText, text);
        m_keys->setPasteRoad(KeySender::PasteRoad::Typed);
        m_paster->OnMenuClickPateClipShortcutNotes(text);
        QVERIFY(sequenceEnded());
        QTEST(keys(), "pressed");
        QVERIFY(m_pasteboard->writes().isEmpty());
    }

    void absentMenuPickOnlyEmptiesTheBuffer()
    {
        type("si");
        m_paster->OnMenuClickPateClipShortcutNotes(std::nullopt);
        QVERIFY(m_paster->myModel().curTextBuffer().prefix().isEmpty());
        QVERIFY(!m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        QCOMPARE(keys(), QString());
    }

    void absentTextPastesNothing()
    {
        m_pasteboard->setForeignContents(PasteboardContents::plainText("earlier"));
        m_hooks->engine.pasteQueue().toPrint(std::nullopt);
        QVERIFY(sequenceEnded());
        QVERIFY(m_pasteboard->writes().isEmpty());
        QCOMPARE(keys(), QString());
        QCOMPARE(m_pasteboard->contents(), PasteboardContents::plainText("earlier"));
    }

    void earlierClipboardComesBack()
    {
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        type("sig ");
        QVERIFY(m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), earlier);
        QCOMPARE(m_pasteboard->writes().size(), 2);
        QCOMPARE(m_hooks->ownClipboardChanges, 2); // the paste and the write-back are not recorded as clips
    }

    // A clipboard read in the background as the word was typed is saved at once: the paste goes out
    // while the delimiter is being handled, and the same contents come back.
    void clipboardAtHandIsSavedWithoutWaiting()
    {
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        m_pasteboard->setContentsAtHand(true);
        type("sig ");
        QCOMPARE(keys(), QString("Delete×4, Paste"));
        QCOMPARE(m_pasteboard->writes().size(), 1);
        QVERIFY(m_pasteboard->simulateFetch(Utf8));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    void emptyClipboardIsEmptiedAgain()
    {
        type("sig ");
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->writes().size(), 1);
        QCOMPARE(m_pasteboard->clearCount(), 1);
        QVERIFY(m_pasteboard->contents().isEmpty());
    }

    void twoExpansionsInARowSaveTheClipboardOnce()
    {
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        type("sig dear ");
        QVERIFY(QTest::qWaitFor([&] { return m_pasteboard->writes().size() == 1; }));
        QCOMPARE(keys(), QString("Delete×4, Paste")); // the second expansion waits for the first paste
        QVERIFY(fetchPaste(0));
        QVERIFY(fetchPaste(1));
        QVERIFY(sequenceEnded());
        QCOMPARE(keys(), QString("Delete×4, Paste, Delete×5, Paste, Left×2"));
        QCOMPARE(m_hooks->beeps, 2);
        const QList<PasteboardContents> writes = m_pasteboard->writes();
        QCOMPARE(writes.size(), 3);
        QCOMPARE(plainTextOf(writes.at(1)), QString("Dear , "));
        QCOMPARE(writes.at(2), earlier);
    }

    void copyAfterThePasteIsNeverReplaced()
    {
        m_pasteboard->setForeignContents(PasteboardContents::plainText("earlier"));
        type("sig ");
        QVERIFY(fetchPaste(0));
        const PasteboardContents copied = PasteboardContents::plainText("copied later");
        m_pasteboard->setForeignContents(copied);
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), copied);
        QCOMPARE(m_pasteboard->writes().size(), 1);
    }

    void copyBetweenTwoPastesIsWhatComesBack()
    {
        m_pasteboard->setForeignContents(PasteboardContents::plainText("earlier"));
        type("sig sig ");
        QVERIFY(fetchPaste(0));
        const PasteboardContents copied = PasteboardContents::plainText("copied between");
        m_pasteboard->setForeignContents(copied);
        QVERIFY(fetchPaste(1));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), copied);
    }

    // An application that has not fetched the paste by the limit may still paste: the text stays on the
    // clipboard, as the earlier contents would be pasted in its place, and the log says so once. The
    // queue goes on, and the next paste that is taken brings the earlier contents back.
    void unfetchedPasteLeavesItsTextOnTheClipboard()
    {
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not fetch the paste"));
        type("dear ");
        QVERIFY(QTest::qWaitFor([&] { return m_pasteboard->writes().size() == 1; }));
        // The caret move waits with the keys typed meanwhile, as long as the paste does.
        QCOMPARE(keys(), QString("Delete×5, Paste, Left×2"));
        QVERIFY(m_keys->typedKeysHeld());
        QVERIFY(QTest::qWaitFor([&] { return !m_keys->typedKeysHeld(); }, FetchWait::FetchTimeoutMs + 3000));
        type("sig ");
        QVERIFY(QTest::qWaitFor(
            [&] { return m_pasteboard->writes().size() == 2; }, FetchWait::LateFetchLimitMs + 3000));
        QCOMPARE(plainTextOf(m_pasteboard->contents()), QString("Best, Ann"));
        QVERIFY(m_pasteboard->simulateFetch(Utf8));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    // A fetch after the limit still ends that paste: the earlier contents come back once it is taken.
    void fetchAfterTheLimitBringsTheEarlierClipboardBack()
    {
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("did not fetch the paste"));
        type("sig ");
        QVERIFY(QTest::qWaitFor([&] { return m_pasteboard->writes().size() == 1; }));
        CustomEvent &queue = m_hooks->engine.pasteQueue();
        bool queueWentOn = false;
        queue.afterPastes([&] { queueWentOn = true; });
        QVERIFY(QTest::qWaitFor([&] { return queueWentOn; }, FetchWait::LateFetchLimitMs + 3000));
        QVERIFY(queue.getIsSymulateKeypress());
        QCOMPARE(plainTextOf(m_pasteboard->contents()), QString("Best, Ann"));
        QVERIFY(m_pasteboard->simulateFetch(Utf8));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    // The orders in which applications read a paste: the list of types first or not, and a browser that
    // reads the list and the text again. Every read gets the text; the earlier contents come back after.
    void everyReadOfAPasteGetsTheText_data()
    {
        QTest::addColumn<QStringList>("reads");
        const QString types = "TARGETS";
        QTest::newRow("fetch") << QStringList { Utf8 };
        QTest::newRow("types, fetch") << QStringList { types, Utf8 };
        QTest::newRow("types, fetch, types, fetch") << QStringList { types, Utf8, types, Utf8 };
        QTest::newRow("types, fetch, fetch") << QStringList { types, Utf8, Utf8 };
    }

    void everyReadOfAPasteGetsTheText()
    {
        QFETCH(QStringList, reads);
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        type("sig ");
        QVERIFY(QTest::qWaitFor([&] { return m_pasteboard->writes().size() == 1; }));
        for (const QString &read : reads) {
            // Each read comes once the application has had its answer to the one before.
            QCoreApplication::processEvents();
            QVERIFY2(read == Utf8 ? m_pasteboard->simulateFetch(Utf8) : m_pasteboard->simulateTypesRequest(),
                qPrintable(read));
            QVERIFY(m_keys->typedKeysHeld() || read != Utf8);
        }
        QVERIFY(QTest::qWaitFor([&] { return !m_keys->typedKeysHeld(); }));
        QVERIFY(m_hooks->engine.pasteQueue().getIsSymulateKeypress());
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    void pasteEndsWithTheKeysWhereTheApplicationReadsOnce_data()
    {
        QTest::addColumn<bool>("readsAgain");
        QTest::addColumn<bool>("earlierBackWithTheKeys");
        QTest::newRow("reads once") << false << true;
        QTest::newRow("may read again") << true << false;
    }

    // An application that reads a paste once has the earlier contents back as soon as the keys typed
    // meanwhile go on; one that may read it again keeps the text a while longer.
    void pasteEndsWithTheKeysWhereTheApplicationReadsOnce()
    {
        QFETCH(bool, readsAgain);
        QFETCH(bool, earlierBackWithTheKeys);
        m_keys->setReadsPasteAgain(readsAgain);
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        type("sig ");
        QVERIFY(fetchPaste(0));
        QVERIFY(QTest::qWaitFor([&] { return !m_keys->typedKeysHeld(); }));
        QCOMPARE(m_pasteboard->contents() == earlier, earlierBackWithTheKeys);
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    void keysGoOnAtTheFetchWhereTheApplicationInsertsAsItFetches_data()
    {
        QTest::addColumn<bool>("insertsLate");
        QTest::newRow("inserts as it fetches") << false;
        QTest::newRow("inserts late") << true;
    }

    // An application that inserts the text as it fetches it has it ahead of any key let go after the
    // fetch; one that inserts late gets the keys once it has been quiet a while.
    void keysGoOnAtTheFetchWhereTheApplicationInsertsAsItFetches()
    {
        QFETCH(bool, insertsLate);
        m_keys->setInsertsPasteLate(insertsLate);
        typeBehindAFetchedPaste();
        QCOMPARE(m_keys->typedKeysHeld(), insertsLate);
        verifyTheKeyFollowsThePaste();
    }

    void applicationThatReadsTheTextTwiceGetsItBothTimes_data()
    {
        QTest::addColumn<bool>("secondRead");
        QTest::newRow("second read comes") << true;
        QTest::newRow("second read does not come") << false;
    }

    // xfce4-terminal reads a paste's text once to look for line breaks and again to paste it: the keys
    // typed meanwhile and the earlier contents wait for the second read, or, where it does not come, for a
    // while after the first answer was read.
    void applicationThatReadsTheTextTwiceGetsItBothTimes()
    {
        QFETCH(bool, secondRead);
        m_keys->setInsertsPasteLate(false);
        m_keys->setTextReads(2);
        typeBehindAFetchedPaste();
        QVERIFY(m_pasteboard->simulateAnswerRead());
        QCoreApplication::processEvents();
        QVERIFY(m_keys->typedKeysHeld());
        QCOMPARE(plainTextOf(m_pasteboard->contents()), QString("Best, Ann"));
        if (secondRead) {
            QVERIFY(m_pasteboard->simulateFetch(Utf8));
            QVERIFY(!m_keys->typedKeysHeld());
        }
        verifyTheKeyFollowsThePaste();
    }

    void frontWindowIsLookedUpOncePerPaste_data()
    {
        QTest::addColumn<bool>("menuPick");
        QTest::newRow("expansion") << false;
        QTest::newRow("menu pick") << true;
    }

    // Each look at the front window asks the X server; a paste needs one.
    void frontWindowIsLookedUpOncePerPaste()
    {
        QFETCH(bool, menuPick);
        if (menuPick)
            m_paster->OnMenuClickPateClipShortcutNotes(PlainOrStyledText(QString("Hi")));
        else
            type("sig ");
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_keys->pasteHabitLookups(), 1);
    }

    // A program that reads every new clipboard (a clipboard manager, say) does not keep the paste going.
    void readsOfAnotherProgramDoNotHoldThePaste()
    {
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        type("sig ");
        QVERIFY(fetchPaste(0));
        const quint32 otherProgram = 2;
        QVERIFY(QTest::qWaitFor(
            [&] {
                m_pasteboard->simulateFetch(Utf8, otherProgram);
                return !m_hooks->engine.pasteQueue().getIsSymulateKeypress();
            },
            FetchWait::ServeLimitMs / 2));
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    // A second read that comes after the keys have gone on, as a busy browser's does, still gets the text.
    void repeatedReadAfterTheKeysWentOnGetsTheText()
    {
        m_pasteboard->setForeignContents(PasteboardContents::plainText("earlier"));
        type("sig ");
        QVERIFY(fetchPaste(0));
        QVERIFY(QTest::qWaitFor([&] { return !m_keys->typedKeysHeld(); }));
        QVERIFY(m_pasteboard->simulateTypesRequest());
        QVERIFY(m_pasteboard->simulateFetch(Utf8));
        QCOMPARE(plainTextOf(m_pasteboard->contents()), QString("Best, Ann"));
        QVERIFY(sequenceEnded());
    }

    // On a loaded machine the application may fetch after the keys typed meanwhile have gone on. It still
    // gets the text: the next paste waits for that fetch, and the earlier clipboard comes back after both.
    void lateFetchStillGetsTheText()
    {
        const PasteboardContents earlier = PasteboardContents::plainText("earlier");
        m_pasteboard->setForeignContents(earlier);
        type("sig ");
        QVERIFY(QTest::qWaitFor([&] { return m_keys->typedKeysHeld(); }));
        QVERIFY(QTest::qWaitFor([&] { return !m_keys->typedKeysHeld(); }, CustomEvent::LateFetchLimitMs));
        type("dear ");
        QCOMPARE(m_pasteboard->writes().size(), 1);
        QVERIFY(m_pasteboard->simulateFetch(Utf8));
        QVERIFY(fetchPaste(1));
        QCOMPARE(plainTextOf(m_pasteboard->writes().at(1)), QString("Dear , "));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->contents(), earlier);
    }

    void keysTypedAfterThePasteChordWaitForTheFetch_data()
    {
        QTest::addColumn<bool>("menuPick");
        QTest::addColumn<QString>("field");
        QTest::newRow("expansion") << false << "Dear an|, ";
        QTest::newRow("menu pick") << true << "Hi an|there";
    }

    // The keys held meanwhile go through after the caret has moved to the cursor mark, and land there.
    void keysTypedAfterThePasteChordWaitForTheFetch()
    {
        QFETCH(bool, menuPick);
        m_keys->setPastedText([this] { return plainTextOf(m_pasteboard->contents()); });
        if (menuPick) {
            m_paster->OnMenuClickPateClipShortcutNotes(PlainOrStyledText(QString("Hi %|there")));
        } else {
            m_keys->userTypes("dear ");
            type("dear ");
        }
        QVERIFY(QTest::qWaitFor([&] { return m_keys->typedKeysHeld(); }));
        m_keys->userTypes("an");
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QVERIFY(!m_keys->typedKeysHeld());
        QCOMPARE(m_keys->typedKeyHolds(), 1);
        QTEST(m_keys->field(), "field");
    }

    void clipboardThatCannotBeSavedIsLeftAlone()
    {
        m_pasteboard->setForeignContents(PasteboardContents::plainText("earlier"));
        m_pasteboard->setForeignOwnerHangs(true);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be saved"));
        type("sig ");
        QVERIFY(fetchPaste(0));
        QVERIFY(sequenceEnded());
        QCOMPARE(m_pasteboard->writes().size(), 1);
        QCOMPARE(plainTextOf(m_pasteboard->contents()), QString("Best, Ann"));
    }
};

TALLOWFEN_TEST_MAIN(PasterTest)
#include "tst_paster.moc"
