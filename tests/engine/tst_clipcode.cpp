/*
 * Checks ClipCode::parse against a table of typed words, each paired with the code it should yield
 * or with no code, all parsed against a history of three clips. A last case parses against an
 * empty history.
 */
#include "TestMain.h"
#include "engine/ClipCode.h"

Q_DECLARE_METATYPE(std::optional<ClipCode>)

class ClipCodeTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        using A = ClipCode::Action;
        // An empty optional: rows that expect it hold that the word is no code at all.
        const std::optional<ClipCode> none;
        QTest::addColumn<QString>("word");
        QTest::addColumn<std::optional<ClipCode>>("expected");
        // Builds an expected code: first and last are clip indexes, and the separator joins a run
        // of clips. It is empty when the code names a single clip.
        const auto code = [](qsizetype first, qsizetype last, const QString &separator, A action) {
            return std::optional(ClipCode { first, last, separator, action });
        };
        // Three clips in the history.
        QTest::newRow(";0 the newest") << ";0" << code(0, 0, {}, A::Paste);
        QTest::newRow(";2 the oldest") << ";2" << code(2, 2, {}, A::Paste);
        QTest::newRow(";3 past the oldest") << ";3" << none;
        // A dash makes a run joined by line feeds; here it covers indexes 0 through 2.
        QTest::newRow(";0-2 with line feeds") << ";0-2" << code(0, 2, "\n", A::Paste);
        QTest::newRow(";2-0 backwards") << ";2-0" << none;
        // A run must go from a lower index to a higher one, so equal ends are refused, as
        // backwards ones are.
        QTest::newRow(";1-1 one clip as a run") << ";1-1" << none;
        QTest::newRow(";1-3 past the oldest") << ";1-3" << none;
        QTest::newRow(";0-1-2 three pieces") << ";0-1-2" << none;
        QTest::newRow(";0t1 with tabs") << ";0t1" << code(0, 1, "\t", A::Paste);
        QTest::newRow(";x1 removes") << ";x1" << code(1, 1, {}, A::PasteAndRemove);
        QTest::newRow(";x3 past the oldest") << ";x3" << none;
        QTest::newRow(";1x2 x not first") << ";1x2" << none;
        QTest::newRow(";1s makes a shortcut") << ";1s" << code(1, 1, {}, A::PasteAndMakeShortcut);
        QTest::newRow(";s1 s not last") << ";s1" << none;
        // A code needs digits where it reads a number, so smileys and words never paste a clip.
        QTest::newRow(";ab") << ";ab" << none;
        QTest::newRow(";yes") << ";yes" << none;
        QTest::newRow(";)") << ";)" << none;
        QTest::newRow(";-)") << ";-)" << none;
        QTest::newRow("; alone") << ";" << none;
        QTest::newRow(";x without a number") << ";x" << none;
        QTest::newRow(";s without a number") << ";s" << none;
        QTest::newRow(";0t without an end") << ";0t" << none;
        QTest::newRow(";2nd trailing letters") << ";2nd" << none;
        QTest::newRow(";+1 sign") << ";+1" << none;
        // A digit outside ASCII is refused even though it is a Unicode digit.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8(";\xD9\xA1") << none;
        // A number beyond any index yields no code.
        QTest::newRow("huge number") << ";99999999999999999999999" << none;
        QTest::newRow("no ;") << "0" << none;
        // Leading zeros are read as the number they spell, so ;002 names clip 2.
        QTest::newRow("leading zeros") << ";002" << code(2, 2, {}, A::Paste);
    }

    void parse()
    {
        QFETCH(QString, word);
        QFETCH(std::optional<ClipCode>, expected);
        // With three clips, indexes 0 to 2 are valid and 3 is past the oldest.
        QCOMPARE(ClipCode::parse(word, 3), expected);
    }

    // With no clips, even index 0 is out of range.
    void emptyHistoryHasNoCodes() { QCOMPARE(ClipCode::parse(";0", 0), std::nullopt); }
};

TALLOWFEN_TEST_MAIN(ClipCodeTest)
#include "tst_clipcode.moc"
