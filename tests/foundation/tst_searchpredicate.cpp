/*
 * Tests SearchPredicate. contains() builds a filter from search text and a choice of fields, and
 * evaluate() checks it through a callback that returns the text of each field it asks for. The
 * rows show that matching ignores case and diacritics and treats precomposed and decomposed
 * accents alike. They also show that it looks only at the chosen field, or needs both with
 * NameAndExpansion. Empty search text gives the no-filter predicate, and equality compares the
 * text as written, case included, together with the fields.
 */
#include "TestMain.h"
#include "foundation/SearchPredicate.h"

Q_DECLARE_METATYPE(SearchPredicate::Fields)

class SearchPredicateTest : public QObject
{
    Q_OBJECT

    using Fields = SearchPredicate::Fields;

    static bool accepts(const SearchPredicate &predicate, const QString &name, const QString &expansion)
    {
        return predicate.evaluate([&](SearchPredicate::Field field) {
            // Any field other than Name is answered with the expansion, which covers both fields
            // the rows use.
            return field == SearchPredicate::Field::Name ? name : expansion;
        });
    }

private slots:
    void evaluate_data()
    {
        QTest::addColumn<QString>("searchText");
        QTest::addColumn<Fields>("fields");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expansion");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("any case, either field") << "MoRn" << Fields::NameOrExpansion << "gm"
                                                << "Good morning" << true;
        QTest::newRow("diacritics ignored in the object") << "cafe" << Fields::Name << "Café"
                                                          << "" << true;
        QTest::newRow("diacritics ignored in the text") << "ÉTÉ" << Fields::Expansion << ""
                                                        << "un bel ete" << true;
        // The search text is e plus a combining acute accent, while the name holds the accented
        // letter as single code points; they must still match.
        QTest::newRow("precomposed against decomposed") << "e\u0301" << Fields::Name << "\u00e9t\u00e9"
                                                        << "" << true;
        QTest::newRow("name only ignores the expansion") << "morn" << Fields::Name << "gm"
                                                         << "Good morning" << false;
        QTest::newRow("expansion only ignores the name") << "gm" << Fields::Expansion << "gm"
                                                         << "Good morning" << false;
        // "mo" occurs in "gmo" and, ignoring case, in "Good morning", so both fields match; in the
        // next row "gm" is missing from the expansion, so it fails.
        QTest::newRow("both needs both") << "mo" << Fields::NameAndExpansion << "gmo"
                                         << "Good morning" << true;
        QTest::newRow("both fails on one") << "gm" << Fields::NameAndExpansion << "gm"
                                           << "Good morning" << false;
        QTest::newRow("empty text is no filter") << "" << Fields::NameAndExpansion << ""
                                                 << "" << true;
    }

    void evaluate()
    {
        QFETCH(QString, searchText);
        QFETCH(Fields, fields);
        QFETCH(QString, name);
        QFETCH(QString, expansion);
        QFETCH(bool, accepted);
        QCOMPARE(accepts(SearchPredicate::contains(searchText, fields), name, expansion), accepted);
    }

    void noFilterAsksForNothing()
    {
        int asked = 0;
        // The counter shows that the no-filter predicate answers true without calling the callback
        // for any field.
        QVERIFY(SearchPredicate::noFilter().evaluate([&](SearchPredicate::Field) {
            ++asked;
            return QString();
        }));
        QCOMPARE(asked, 0);
        // Empty search text gives the no-filter predicate whatever fields are named.
        QVERIFY(SearchPredicate::contains("", Fields::Name).isNoFilter());
    }

    void equality()
    {
        QVERIFY(SearchPredicate::noFilter() == SearchPredicate::contains("", Fields::Expansion));
        QVERIFY(SearchPredicate::contains("a", Fields::Name) == SearchPredicate::contains("a", Fields::Name));
        // Case is ignored when matching but not when comparing predicates: "a" and "A" make
        // unequal predicates.
        QVERIFY(
            !(SearchPredicate::contains("a", Fields::Name) == SearchPredicate::contains("A", Fields::Name)));
        QVERIFY(!(SearchPredicate::contains("a", Fields::Name)
            == SearchPredicate::contains("a", Fields::Expansion)));
        QVERIFY(!(SearchPredicate::contains("a", Fields::Name) == SearchPredicate::noFilter()));
    }
};

TALLOWFEN_TEST_MAIN(SearchPredicateTest)
#include "tst_searchpredicate.moc"
