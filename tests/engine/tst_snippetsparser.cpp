/*
 * Tests snippetsParser::createExpansion, which turns a shortcut text with %-codes into the text to
 * insert and a cursor position. describe reduces each result to one line that shows at once
 * whether it is plain or styled, which runs are red errors and which are bold. initTestCase builds
 * one shortcut tree shared by all tests. init installs AppFakes and a FakeClock at a fixed moment,
 * and the time zone is set before any test runs, so date and time codes give known digits. Later
 * tests check the bounds on fan-out, nesting depth and total length, along with
 * SnippetTag::distanceToPercent and validatedSubstringWithRange.
 */
#include "AppFakes.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "engine/SnippetTag.h"
#include "engine/snippetsParser.h"
#include "platform/fake/FakeClock.h"

// This runs during static initialisation, before any test converts a time; the comma expression
// yields true only so that the setting can initialise a variable.
static const bool zoneSet = (qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"), true);

using namespace snippetsParser;

namespace {

StyledText bold(const QString &text)
{
    TextAttributes attributes;
    attributes.bold = true;
    return StyledText(text, attributes);
}

// A build's result in one line: "plain: ..." or "styled: ..." with red runs
// in [brackets] and bold runs in *stars*.
QString describe(const PlainOrStyledText &text)
{
    // A plain result has no runs, so it is described with no markup.
    if (const QString *plain = text.plain())
        return "plain: " + *plain;
    QString out = "styled: ";
    const StyledText &styled = *text.styled();
    for (const StyledText::Run &run : styled.runs()) {
        const QString chars = styled.string().mid(run.start, run.length);
        // Red is checked before bold, so a run that is both red and bold shows in brackets.
        if (run.attributes.foreground == QColor(Qt::red))
            out += "[" + chars + "]";
        else if (run.attributes.bold)
            out += "*" + chars + "*";
        else
            out += chars;
    }
    return out;
}

} // namespace

class SnippetsParserTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    ShortcutNodeList m_shortcuts;

    QString build(const PlainOrStyledText &text) const
    {
        // Every build runs for the app "TextEdit", which the Mail-only group does not match, so
        // "mailonly" stays out of reach.
        return describe(createExpansion(m_shortcuts, text, "TextEdit").text);
    }

private slots:
    void initTestCase()
    {
        namespace S = ShortcutSamples;
        // "x" names itself and "loopa" and "loopb" name each other, for the recursion rows;
        // "greet" holds a cursor mark and "tomorrow" a one-day shift, for the nested rows.
        m_shortcuts = {
            S::group(0, {},
                { S::shortcut("sig", QString("Best, Ann")), S::shortcut("x", QString("A%shortcut:x%")),
                    S::shortcut("greet", QString("Hi %|!")), S::shortcut("tomorrow", QString("%@1d%")),
                    S::shortcut("boldname", bold("Ann")), S::shortcut("loopa", QString("a%shortcut:loopb%")),
                    S::shortcut("loopb", QString("b%shortcut:loopa%")) }),
            S::group(2, { "Mail" }, { S::shortcut("mailonly", QString("only in Mail")) }),
        };
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // All date rows are worked from this moment: 14 March 2026, 09:26:53.
        FakeClock::install(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
    }

    void cleanup() { m_fakes.reset(); }

    void plainBuilds_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("no tags") << "no tags"
                                 << "plain: no tags";
        // "%%" gives one literal percent sign and keeps the result plain.
        QTest::newRow("literal percent stays plain") << "100%%"
                                                     << "plain: 100%";
        // Any syntax error makes the result styled: a red marker is put before the bad percent
        // sign, and the sign itself is kept.
        QTest::newRow("trailing percent") << "ends with %"
                                          << "styled: ends with [{syntax error}]%";
        QTest::newRow("percent and a space") << "50% off"
                                             << "styled: 50[{syntax error}]% off";
        QTest::newRow("y is no code") << "%y"
                                      << "styled: [{syntax error}]%y";
        QTest::newRow("digit after percent") << "%1"
                                             << "styled: [{syntax error}]%1";
        QTest::newRow("date codes") << "Today %d.%m.%Y"
                                    << "plain: Today 14.03.2026";
        QTest::newRow("time codes") << "%H:%M:%S %z %Z"
                                    << "plain: 09:26:53 +0100 CET";
        QTest::newRow("month names") << "%N/%n"
                                     << "plain: March/Mar";
        // A shift changes only the codes after it: the first %d reads 14, the one after the
        // one-day shift reads 15.
        QTest::newRow("one-day shift") << "%d, %@1d%%d"
                                       << "plain: 14, 15";
        QTest::newRow("minus two hours") << "%@-2H%%H"
                                         << "plain: 07";
        // A unit with no amount shifts by zero, and an unknown unit in the next row shifts
        // nothing; neither is reported as an error.
        QTest::newRow("unit alone shifts by zero") << "%@H%%H"
                                                   << "plain: 09";
        QTest::newRow("unknown unit") << "%@5x%%d"
                                      << "plain: 14";
        // Spaces and a plus sign before the amount are accepted: 14 + 2 gives 16.
        QTest::newRow("amount with spaces and sign") << "%@ +2d%%d"
                                                     << "plain: 16";
        // An amount too large to hold is dropped without an error, so the day stays 14.
        QTest::newRow("overflowing amount") << "%@99999999999999999999999d%%d"
                                            << "plain: 14";
        // Shifts add up in order: 14 March plus 17 days is 31 March, and one more month gives 30
        // April, since April has no 31st.
        QTest::newRow("month-end shift") << "%@17d%%@1m%%d.%m"
                                         << "plain: 30.04";
        QTest::newRow("empty date shift") << "%@%"
                                          << "styled: [{syntax error}]%@[{syntax error}]%";
        QTest::newRow("unclosed date shift") << "%@1d"
                                             << "styled: [{syntax error}]%@1d";
        // A formatted-time tag is not expanded here; it becomes a red placeholder, which makes the
        // result styled.
        QTest::newRow("formatted time") << "at %formatedTime:HH:mm% now"
                                        << "styled: at [{formated date and time}] now";
        QTest::newRow("misspelt formatted time")
            << "%formattedTime:x%"
            << "styled: [{syntax error}]%formattedTime:x[{syntax error}]%";
        // Any nested shortcut makes the result styled, even when the nested text is plain.
        QTest::newRow("nested shortcut turns styled") << "-- %shortcut:sig%"
                                                      << "styled: -- Best, Ann";
        // Only the word "shortcut" is checked; the character after it may be anything.
        QTest::newRow("any character after the word") << "%shortcut#sig%"
                                                      << "styled: Best, Ann";
        QTest::newRow("empty nested name") << "%shortcut:%"
                                           << "styled: [{syntax error}]%shortcut:[{syntax error}]%";
        QTest::newRow("misspelt nested word") << "%shortcat:sig%"
                                              << "styled: [{syntax error}]%shortcat:sig[{syntax error}]%";
        // A name with no matching shortcut for this app is kept whole as a red tag, with no
        // syntax-error marker.
        QTest::newRow("unknown nested name") << "%shortcut:nope%"
                                             << "styled: [%shortcut:nope%]";
        QTest::newRow("nested name off for this app") << "%shortcut:mailonly%"
                                                      << "styled: [%shortcut:mailonly%]";
        // "x" expands to "A%shortcut:x%": the first level is expanded, and the tag at the second
        // level is left in red, giving "AA" and the tag.
        QTest::newRow("self reference stops at the second level") << "A%shortcut:x%"
                                                                  << "styled: AA[%shortcut:x%]";
        // loopa gives "a" and names loopb, which gives "b" and names loopa again; that tag is left
        // in red.
        QTest::newRow("mutual reference stops") << "%shortcut:loopa%"
                                                << "styled: ab[%shortcut:loopa%]";
        // The bold style of the nested text carries on to the characters after it, so the final
        // "." is bold too.
        QTest::newRow("styled nested keeps its style") << "Yours, %shortcut:boldname%."
                                                       << "styled: Yours, *Ann.*";
        // The shift inside "tomorrow" also moves the outer %d that comes after it, to 15.
        QTest::newRow("shift inside a nested shortcut moves later dates") << "%d %shortcut:tomorrow%%d"
                                                                          << "styled: 14 15";
    }

    void plainBuilds()
    {
        QFETCH(QString, text);
        QTEST(build(text), "result");
    }

    void styledBuilds_data()
    {
        QTest::addColumn<StyledText>("text");
        QTest::addColumn<QString>("result");
        // Codes inside a styled text take that text's style.
        QTest::newRow("codes continue the style") << bold("Hi %d") << "styled: *Hi 14*";
        // In a styled text "%|" is not a cursor mark: it stays as characters, and the cursor stays
        // -1.
        QTest::newRow("cursor mark stays as characters") << bold("a%|b") << "styled: *a%|b*";
        QTest::newRow("no tags") << bold("plain words") << "styled: *plain words*";
        StyledText mixed = bold("x ");
        mixed.append(StyledText("%% y"));
        // The "%%" sits in an unstyled run, yet its "%" joins the bold run before it, while " y"
        // stays unstyled.
        QTest::newRow("a code continues the style before it") << mixed << "styled: *x %* y";
        // The red error marker splits the bold run in two.
        QTest::newRow("error marker") << bold("50% off") << "styled: *50*[{syntax error}]*% off*";
    }

    void styledBuilds()
    {
        QFETCH(StyledText, text);
        QTEST(build(text), "result");
        QCOMPARE(createExpansion(m_shortcuts, text, "TextEdit").cursor, -1);
    }

    void cursorMarks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::addColumn<qsizetype>("cursor");
        QTest::newRow("none") << "no mark"
                              << "plain: no mark" << qsizetype(-1);
        // "Dear " is 5 characters long, so the cursor is 5.
        QTest::newRow("one") << "Dear %|,"
                             << "plain: Dear ," << qsizetype(5);
        // Only the first mark sets the cursor; later marks are removed as well.
        QTest::newRow("first of two wins") << "a%|b%|c"
                                           << "plain: abc" << qsizetype(1);
        // The cursor is counted in the expanded text: "14" is 2 characters.
        QTest::newRow("after a code") << "%d%|"
                                      << "plain: 14" << qsizetype(2);
        QTest::newRow("after a nested shortcut") << "%shortcut:sig%%|"
                                                 << "styled: Best, Ann" << qsizetype(9);
        // A mark inside a nested shortcut counts from the start of the whole result: "X " plus "Hi
        // " is 5.
        QTest::newRow("inside a nested shortcut counts from the start") << "X %shortcut:greet%"
                                                                        << "styled: X Hi !" << qsizetype(5);
    }

    void cursorMarks()
    {
        QFETCH(QString, text);
        QTEST(build(text), "result");
        QTEST(createExpansion(m_shortcuts, text, "TextEdit").cursor, "cursor");
    }

    void eachBuildReadsTheClockAgain()
    {
        // The clock is installed again to get a pointer for advance.
        auto *clock = FakeClock::install(QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
        // The one-second shift holds only within this build; the next build reads the clock again,
        // advanced by 2, and gets 55, not 56.
        QCOMPARE(build(QString("%S %@1S%%S")), QString("plain: 53 54"));
        clock->advance(2);
        QCOMPARE(build(QString("%S")), QString("plain: 55"));
    }

    // Each level names the next one twice: without a bound the build would make 2^30 expansions.
    void fanOutIsCappedAndShownInRed()
    {
        namespace S = ShortcutSamples;
        // f30 is the leaf "x"; each fN from f29 down to f0 holds two tags naming f(N+1).
        auto group = S::group(0, {}, { S::shortcut("f30", QString("x")) });
        for (int level = 29; level >= 0; --level) {
            const QString next = QString("%shortcut:f%1%").arg(level + 1);
            group->appendChild(S::shortcut(QString("f%1").arg(level), QString(next + next)));
        }
        const PlainOrStyledText result
            = createExpansion({ group }, QString("%shortcut:f0%"), "TextEdit").text;
        QVERIFY(result.isStyled());
        QVERIFY(result.string().count('x') > 0);
        // The number of expanded leaves stays within MaxBuildParts, and the tags left unexpanded
        // stay in red.
        QVERIFY(result.string().count('x') <= MaxBuildParts);
        QVERIFY(result.string().contains("%shortcut:f"));
        QCOMPARE(result.styled()->attributesAt(result.string().indexOf('%')).foreground, QColor(Qt::red));
    }

    // 10,000 shortcuts each naming the next: every level is a lookup in the whole tree and one more level
    // of nesting, so only a bounded number of them is expanded.
    void aLongChainOfNestedShortcutsIsCut()
    {
        namespace S = ShortcutSamples;
        auto group = S::group(0, {}, {});
        // The chain runs from c0 to c9999; each shortcut adds one "c" and names the next.
        for (int n = 0; n < 10'000; ++n)
            group->appendChild(S::shortcut(QString("c%1").arg(n), QString("c%shortcut:c%1%").arg(n + 1)));
        const PlainOrStyledText result
            = createExpansion({ group }, QString("%shortcut:c0%"), "TextEdit").text;
        const QString cut = QString("%shortcut:c%1%").arg(MaxNestedShortcuts);
        // MaxNestedShortcuts levels are expanded, each adding one "c", and the next tag is kept as
        // written, in red.
        QCOMPARE(result.string(), QString(MaxNestedShortcuts, 'c') + cut);
        QCOMPARE(result.styled()->attributesAt(result.string().indexOf('%')).foreground, QColor(Qt::red));
    }

    void longNestedTextsAreCapped()
    {
        // Three blocks of just over a third already pass MaxBuildCharacters, yet three are
        // expanded, so the limit is checked before each expansion is added; the last two tags stay
        // as written.
        const QString block(MaxBuildCharacters / 3 + 1, 'b');
        const ShortcutNodeList big { ShortcutSamples::shortcut("big", block) };
        const PlainOrStyledText result
            = createExpansion(big, QString("%shortcut:big%").repeated(5), "TextEdit").text;
        QCOMPARE(result.string(), block.repeated(3) + "%shortcut:big%%shortcut:big%");
    }

    void distanceToPercent_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qsizetype>("index");
        QTest::addColumn<qsizetype>("distance");
        QTest::newRow("ahead") << "ab%c%" << qsizetype(0) << qsizetype(2);
        QTest::newRow("next one") << "ab%c%" << qsizetype(3) << qsizetype(1);
        QTest::newRow("at the index") << "a%b" << qsizetype(1) << qsizetype(0);
        // No percent sign at all and an index past the end both give 0, the same as a sign at the
        // index itself.
        QTest::newRow("none") << "abc" << qsizetype(0) << qsizetype(0);
        QTest::newRow("past the end") << "a%" << qsizetype(5) << qsizetype(0);
    }

    void distanceToPercent()
    {
        QFETCH(QString, text);
        QFETCH(qsizetype, index);
        QTEST(SnippetTag::distanceToPercent(text, index), "distance");
    }

    void validatedSubstringWithRange()
    {
        // The arguments are start and length: "abcd" from 1 for 2 gives "bc", and a styled source
        // keeps its style.
        QCOMPARE(snippetsParser::validatedSubstringWithRange(QString("abcd"), 1, 2),
            PlainOrStyledText(QString("bc")));
        QCOMPARE(
            snippetsParser::validatedSubstringWithRange(bold("abcd"), 1, 3), PlainOrStyledText(bold("bcd")));
        // When start plus length passes the size, a warning is logged and an empty text of the
        // same kind, plain or styled, is returned.
        QTest::ignoreMessage(QtWarningMsg, "error: 2 + 5 > 4");
        QCOMPARE(
            snippetsParser::validatedSubstringWithRange(QString("abcd"), 2, 5), PlainOrStyledText(QString()));
        QTest::ignoreMessage(QtWarningMsg, "error: 4 + 1 > 4");
        QCOMPARE(
            snippetsParser::validatedSubstringWithRange(bold("abcd"), 4, 1), PlainOrStyledText(StyledText()));
    }
};

TALLOWFEN_TEST_MAIN(SnippetsParserTest)
#include "tst_snippetsparser.moc"
