#include "TestMain.h"
#include "engine/TypingLog.h"

#include <algorithm>

namespace {

// Stands for a click, a caret key or a shortcut in the keys a row types.
constexpr QChar CaretMove = u'←';

// Plays a row's steps against a log, as the event tap and the paste queue use it:
//   "type:KEYS"                 keys reach the field, one by one ("\x7F" is Delete, "←" a caret move)
//   "word:ERASE:LEFT:AGAIN:TEXT" a typed word waits for its replacement by TEXT (the last key typed ended
//                               it; AGAIN 1: the replacement ends with it; LEFT: the caret's move left)
//   "place"                     a place is kept for a text that comes later
//   "ask"                       the field is asked about the replacement queued last
//   "replace"                   the word that waits longest is replaced, as the log plans it
// The last one still waiting is then planned; the field takes every key it is asked about unless the row
// says otherwise.
class Typist
{
public:
    explicit Typist(bool fieldTakes)
        : m_fieldTakes(fieldTakes)
    { }

    void run(const QString &step)
    {
        const QStringList parts = step.split(':');
        if (parts[0] == "type")
            type(step.mid(5));
        else if (parts[0] == "word")
            wait(TypingLog::Replacement::of(m_log.open(), parts[1].toInt(), step.section(':', 4),
                parts[2].toInt(), { m_lastKey, parts[3] == "1" }));
        else if (parts[0] == "place")
            wait(TypingLog::Replacement::of(m_log.open(), 0, QStringLiteral("out"), -1, {}, true));
        else if (parts[0] == "ask")
            ask(m_waiting.last());
        else if (parts[0] == "replace")
            replaceFirst();
        else
            qFatal("unknown step %s", qPrintable(step));
    }

    TypingLog::Plan planLast()
    {
        Waiting &last = m_waiting.last();
        if (!last.asked)
            ask(last);
        return m_log.plan(last.replacement);
    }

private:
    struct Waiting
    {
        TypingLog::Replacement replacement;
        bool asked = false;
    };

    void type(const QString &keys)
    {
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const qsizetype length = keys[i].isHighSurrogate() ? 2 : 1;
            // The event tap reports Return as "\r".
            m_lastKey = keys[i] == '\n' ? QStringLiteral("\r") : keys.mid(i, length);
            if (m_lastKey == CaretMove)
                m_log.caretMoved();
            else
                m_log.typed(m_lastKey);
            i += length - 1;
        }
    }

    void wait(const TypingLog::Replacement &waiting) { m_waiting.append({ waiting, false }); }

    void ask(Waiting &waiting)
    {
        TypingLog::Replacement &replacement = waiting.replacement;
        const TypingLog::Question question = m_log.question(replacement.since, replacement.delimiter.typed);
        replacement = TypingLog::answered(replacement, question, m_fieldTakes);
        replacement.askedUpTo = m_log.position();
        waiting.asked = true;
    }

    void replaceFirst()
    {
        const auto word = std::find_if(m_waiting.begin(), m_waiting.end(),
            [](const Waiting &waiting) { return !waiting.replacement.keptPlace; });
        Waiting first = *word;
        m_waiting.erase(word);
        if (!first.asked)
            ask(first);
        const TypingLog::Plan plan = m_log.plan(first.replacement);
        QCOMPARE(plan.action, TypingLog::Plan::Action::Paste);
        m_log.replaced(first.replacement, plan);
    }

    TypingLog m_log;
    QList<Waiting> m_waiting;
    QString m_lastKey;
    bool m_fieldTakes = true;
};

QString actionName(TypingLog::Plan::Action action)
{
    switch (action) {
    case TypingLog::Plan::Action::Paste:
        return "paste";
    case TypingLog::Plan::Action::KeepAsClip:
        return "clip";
    case TypingLog::Plan::Action::LeaveAsTyped:
        return "leave";
    }
    return {};
}

} // namespace

// What the typing log answers when a replacement's turn comes: how much to
// erase, what to paste (the replacement with what was typed behind it), or
// that the word or the place can no longer be reached.
class TypingLogTest : public QObject
{
    Q_OBJECT

    static void addColumns()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<bool>("fieldTakes");
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("erase");
        QTest::addColumn<QString>("pasted");
    }

    static void checkPlan()
    {
        QFETCH(QStringList, steps);
        QFETCH(bool, fieldTakes);
        Typist typist(fieldTakes);
        for (const QString &step : steps) {
            typist.run(step);
            if (QTest::currentTestFailed())
                return;
        }
        const TypingLog::Plan plan = typist.planLast();
        QTEST(actionName(plan.action), "action");
        if (plan.action != TypingLog::Plan::Action::Paste)
            return;
        QTEST(plan.erase, "erase");
        QTEST(plan.text.string(), "pasted");
    }

private slots:
    void wordTypedOnBehind_data()
    {
        addColumns();
        const QString sig = "word:4:-1:0:Best ";
        QTest::newRow("nothing behind")
            << QStringList { "type:sig ", sig } << true << "paste" << 4 << "Best ";
        QTest::newRow("characters") << QStringList { "type:sig ", sig, "type:an" } << true << "paste" << 6
                                    << "Best an";
        // A key held down behind the word repeats until it is let go: each repeat is one more key.
        QTest::newRow("a held key's repeats")
            << QStringList { "type:sig ", sig, "type:vvvv" } << true << "paste" << 8 << "Best vvvv";
        QTest::newRow("a Delete") << QStringList { "type:sig ", sig, "type:anx\x7F" } << true << "paste" << 6
                                  << "Best an";
        QTest::newRow("a Delete takes a whole code point")
            << QStringList { "type:sig ", sig, "type:a😀\x7F" } << true << "paste" << 5 << "Best a";
        QTest::newRow("cursor mark: the keys land at the mark")
            << QStringList { "type:dr ", "word:3:1:0:Dear ,", "type:an" } << true << "paste" << 5
            << "Dear an,";
        // Where the caret went is unknown: the replacement goes where it is now, erasing the word's length.
        QTest::newRow("a caret move behind")
            << QStringList { "type:sig ", sig, "type:a←b" } << true << "paste" << 4 << "Best ";
        QTest::newRow("a later word waits behind the first")
            << QStringList { "type:sig ", sig, "type:sig ", sig, "replace", "type:x" } << true << "paste" << 5
            << "Best x";
        QTest::newRow("keys typed after the first word went out count for the second")
            << QStringList { "type:sig ", sig, "type:ab", "replace", "type:sig ", sig, "type:x" } << true
            << "paste" << 5 << "Best x";
    }

    void wordTypedOnBehind() { checkPlan(); }

    // Return and Tab, ending the word or typed behind it: a one-line field takes no character for a
    // Return, and a Tab may take the focus to the next field, where the keys typed after it went.
    void returnsAndTabs_data()
    {
        addColumns();
        const QString sig = "word:4:-1:0:Best ";
        QTest::newRow("Return ending the word, taken and typed again")
            << QStringList { "type:sig\n", "word:4:-1:1:Best" } << true << "paste" << 4 << "Best\n";
        QTest::newRow("Return ending the word in a one-line field")
            << QStringList { "type:sig\n", "word:4:-1:1:Best" } << false << "paste" << 3 << "Best";
        QTest::newRow("Return behind a waiting word in a text area")
            << QStringList { "type:sig ", sig, "type:an\nx" } << true << "paste" << 8 << "Best an\nx";
        QTest::newRow("Return behind a waiting word in a one-line field")
            << QStringList { "type:sig ", sig, "type:an\nx" } << false << "paste" << 7 << "Best anx";
        QTest::newRow("Tab ending the word with keys after it")
            << QStringList { "type:sig\t", "word:4:-1:0:Best", "type:cd" } << true << "leave" << 0 << "";
        QTest::newRow("Tab behind a waiting word with keys after it")
            << QStringList { "type:sig ", sig, "type:ab\tcd" } << true << "leave" << 0 << "";
        QTest::newRow("Tab typed last and asked about")
            << QStringList { "type:sig ", sig, "type:ab\t" } << true << "paste" << 7 << "Best ab\t";
        QTest::newRow("Tab typed after the question")
            << QStringList { "type:sig ", sig, "type:ab", "ask", "type:\t" } << true << "leave" << 0 << "";
        QTest::newRow("Tab before the word counts for nothing") << QStringList { "type:a\t", "place",
            "type:sig ", sig, "type:x" } << true << "paste" << 5 << "Best x";
    }

    void returnsAndTabs() { checkPlan(); }

    // A script's output goes where its name was typed, behind which the user typed on, with the words
    // typed there replaced as they were; where that place cannot be found, the output is kept as a clip.
    void keptPlace_data()
    {
        addColumns();
        QTest::newRow("typing on") << QStringList { "type:sx ", "place", "type:the d" } << true << "paste"
                                   << 5 << "outthe d";
        QTest::newRow("a word replaced after the place") << QStringList { "type:sx ", "place", "type:brb ",
            "word:4:-1:0:be right back ", "replace", "type:ok" }
                                                         << true << "paste" << 16 << "outbe right back ok";
        QTest::newRow("two words replaced after the place") << QStringList { "place", "type:a ",
            "word:2:-1:0:A ", "type:b ", "word:2:-1:0:B ", "replace", "replace" }
                                                            << true << "paste" << 4 << "outA B ";
        QTest::newRow("a Return in a text area")
            << QStringList { "place", "type:the\n d" } << true << "paste" << 6 << "outthe\n d";
        QTest::newRow("a Return in a one-line field")
            << QStringList { "place", "type:the\n d" } << false << "paste" << 5 << "outthe d";
        QTest::newRow("a click") << QStringList { "place", "type:th←e" } << true << "clip" << 0 << "";
        QTest::newRow("a Delete past the place")
            << QStringList { "place", "type:\x7F" } << true << "clip" << 0 << "";
        QTest::newRow("a word erased back past the place")
            << QStringList { "place", "type:a ", "word:4:-1:0:A ", "replace" } << true << "clip" << 0 << "";
        QTest::newRow("a later word's cursor mark") << QStringList { "place", "type:dr ", "word:3:1:0:Dear ,",
            "replace" } << true << "clip" << 0 << "";
        QTest::newRow("a Tab and keys after it")
            << QStringList { "place", "type:ab\tcd" } << true << "leave" << 0 << "";
    }

    void keptPlace() { checkPlan(); }

    // Positions go on growing while what was typed before is let go once nothing waits for it.
    void theLogStartsAnewWhenNothingWaits()
    {
        TypingLog log;
        log.typed("a");
        log.typed("b");
        const TypingLog::Replacement first = TypingLog::Replacement::of(log.open(), 2, QStringLiteral("AB"));
        QVERIFY(log.isOpen());
        log.typed("c");
        const TypingLog::Plan plan = log.plan(first);
        QCOMPARE(plan.erase, 3);
        log.replaced(first, plan);
        QVERIFY(!log.isOpen());
        log.typed("d");
        QCOMPARE(log.position(), 4);
        const TypingLog::Replacement second = TypingLog::Replacement::of(log.open(), 1, QStringLiteral("D"));
        log.typed("e");
        QCOMPARE(log.plan(second).text.string(), QString("De"));
        QCOMPARE(log.plan(second).erase, 2);
    }

    void answeredKeepsTheCursorMarkBehindTheDelimiter()
    {
        const TypingLog::Replacement dear
            = TypingLog::Replacement::of(0, 3, QStringLiteral("Dear ,"), 1, { "\r", true });
        const TypingLog::Replacement taken = TypingLog::answered(dear, { "\r", false }, true);
        QCOMPARE(taken.text.string(), QString("Dear ,\n"));
        QCOMPARE(taken.caretLeft, 2);
        const TypingLog::Replacement ignored = TypingLog::answered(dear, { "\r", false }, false);
        QCOMPARE(ignored.text.string(), QString("Dear ,"));
        QCOMPARE(ignored.erase, 2);
        QVERIFY(!ignored.returnsTaken);
    }

    void stylesAreKeptWhenTypedKeysJoinAStyledText()
    {
        TypingLog log;
        TextAttributes attributes;
        attributes.bold = true;
        const StyledText bold(QStringLiteral("Best "), attributes);
        const TypingLog::Replacement best = TypingLog::Replacement::of(log.open(), 4, bold);
        log.typed("a");
        const TypingLog::Plan plan = log.plan(best);
        QVERIFY(plan.text.styled());
        QVERIFY(plan.text.styled()->attributesAt(5).bold);
        QCOMPARE(plan.text.string(), QString("Best a"));
        QCOMPARE(plan.erase, 5);
    }
};

TALLOWFEN_TEST_MAIN(TypingLogTest)
#include "tst_typinglog.moc"
