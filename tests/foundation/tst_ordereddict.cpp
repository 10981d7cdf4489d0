/*
 * Tests OrderedDict, a string-keyed map that keeps insertion order. Replacing a value keeps the
 * key where it was, removing a key keeps the rest in order, and iteration matches keys(). Equality
 * ignores order but not values, dictionaries nest and compare inside QVariant, and fromMap takes
 * the sorted order of a QVariantMap.
 */
#include "TestMain.h"
#include "foundation/OrderedDict.h"

class OrderedDictTest : public QObject
{
    Q_OBJECT

private slots:
    // Small dictionaries search in order, large ones through a hash; both must behave alike.
    void keepsInsertionOrder_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small") << 4;
        QTest::newRow("large") << 40;
    }
    void keepsInsertionOrder()
    {
        QFETCH(int, size);
        OrderedDict dict;
        QStringList expected;
        // Keys go in descending order, "4" down to "1" for size 4, so a dictionary that sorted its
        // keys would fail the comparison below.
        for (int i = size; i > 0; --i) {
            dict.insert(QString::number(i), i);
            expected.append(QString::number(i));
        }
        QCOMPARE(dict.keys(), expected);

        // With size 4, expected.at(1) is "3"; inserting it again must replace its value in place,
        // keep it second and leave the size at 4.
        dict.insert(expected.at(1), "replaced");
        QCOMPARE(dict.keys(), expected);
        QCOMPARE(dict.value(expected.at(1)), QVariant("replaced"));
        QCOMPARE(dict.size(), size);

        // The first removal reports true and the second false, because the key is already gone.
        QVERIFY(dict.remove(expected.at(0)));
        QVERIFY(!dict.remove(expected.at(0)));
        expected.removeFirst();
        QCOMPARE(dict.keys(), expected);
        for (const QString &key : expected)
            QVERIFY(dict.contains(key));
        QVERIFY(!dict.contains(QString::number(size)));
        // Once "4" is removed, the last key left is "1", and its value is the integer 1 it was
        // inserted with.
        QCOMPARE(dict.value(expected.last()), QVariant(1));
        QCOMPARE(dict.value("absent", "fallback"), QVariant("fallback"));

        dict.insert("new", true);
        QCOMPARE(dict.keys().constLast(), QString("new"));
        QStringList iterated;
        // Structured bindings over the dictionary must yield the keys in the same order as keys().
        for (const auto &[key, value] : dict)
            iterated.append(key);
        QCOMPARE(iterated, dict.keys());
    }

    void equalityIgnoresOrderButNotValues()
    {
        const OrderedDict ab { { "a", 1 }, { "b", "x" } };
        const OrderedDict ba { { "b", "x" }, { "a", 1 } };
        // The same pairs in another order compare equal; a changed value, a missing key or a
        // different key does not.
        QCOMPARE(ab, ba);
        QVERIFY(ab != (OrderedDict { { "a", 1 }, { "b", "y" } }));
        QVERIFY(ab != (OrderedDict { { "a", 1 } }));
        QVERIFY(ab != (OrderedDict { { "a", 1 }, { "c", "x" } }));
    }

    void livesInVariants()
    {
        const OrderedDict inner { { "k", QVariantList { 1, "two" } } };
        const QVariant a = QVariantList { QVariant::fromValue(inner) };
        const QVariant b
            = QVariantList { QVariant::fromValue(OrderedDict { { "k", QVariantList { 1, "two" } } }) };
        QCOMPARE(a, b);
        QVERIFY(a != QVariant(QVariantList { QVariant::fromValue(OrderedDict()) }));
        QCOMPARE(a.toList().first().value<OrderedDict>().value("k").toList().size(), 2);
    }

    void fromMapTakesKeyOrderOfTheMap()
    {
        const OrderedDict dict = OrderedDict::fromMap({ { "b", 2 }, { "a", 1 } });
        // A QVariantMap iterates in sorted key order, so "a" comes first even though "b" was
        // written first.
        QCOMPARE(dict.keys(), QStringList({ "a", "b" }));
    }
};

TALLOWFEN_TEST_MAIN(OrderedDictTest)
#include "tst_ordereddict.moc"
