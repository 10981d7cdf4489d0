/*
 * Tests StagedUnarchiver. It opens a keyed archive with each long list cut to a head length, then
 * next() hands out the rest of those lists in batches, each tagged with the object that holds it.
 * The registered Shelf decodes its books with decodeLongList, and its identity function returns
 * the address of its shared data, so readRest can file each batch under the shelf it continues.
 * The tests check four things: head plus rest equals a whole read, a value reached in both steps
 * is decoded once, a list shared by two objects is cut for each of them, and faults that appear
 * only in the rest fail the later step rather than the open.
 */
#include "ArchiveEntries.h"
#include "TestMain.h"
#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/PropertyList.h"
#include "foundation/StagedUnarchiver.h"

#include <QSharedData>

namespace {

// A registered class with a long list, as a storage holds its items.
class Shelf
{
public:
    struct Data : QSharedData
    {
        QVariantList books;
    };
    Shelf()
        : d(new Data)
    { }
    explicit Shelf(const QVariantList &books)
        : Shelf()
    {
        d->books = books;
    }
    bool operator==(const Shelf &other) const { return d->books == other.d->books; }

    // Copies of a Shelf share one Data, so the address of that Data can serve as the shelf's
    // identity across copies.
    QSharedDataPointer<Data> d;
};

} // namespace

Q_DECLARE_METATYPE(Shelf)

namespace {

const QString ShelfClass = QStringLiteral("TestShelf");

using ArchiveEntries::classEntry;
using ArchiveEntries::dict;
using ArchiveEntries::uid;

QByteArray archiveOf(const QVariantList &objects)
{
    // Builds the archive dictionary by hand: the top root is a reference to object 1, so callers
    // list "$null" at index 0 and the root at index 1.
    const OrderedDict archive { { "$version", 100000 }, { "$archiver", "NSKeyedArchiver" },
        { "$top", dict({ { "root", uid(1) } }) }, { "$objects", objects } };
    return *PropertyList::toXml(dict(archive));
}

QVariantList books(int count, const QString &prefix = QStringLiteral("book"))
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list << QStringLiteral("%1 %2").arg(prefix).arg(i);
    return list;
}

QVariant shelf(const QVariantList &books)
{
    return QVariant::fromValue(Shelf(books));
}

// Returns the same address the registered identity function returns, so a batch's holder can be
// matched with a shelf taken from root().
const void *identity(const QVariant &shelf)
{
    return shelf.value<Shelf>().d.constData();
}

// Reads every batch; the values of each shelf by its identity, in the order handed out.
Result<QHash<const void *, QVariantList>> readRest(StagedUnarchiver &staged, qsizetype batch)
{
    QHash<const void *, QVariantList> rest;
    for (;;) {
        Result<StagedUnarchiver::Batch> next = staged.next(batch);
        // A failed step ends the read with that step's kind and text.
        if (!next)
            return Result<QHash<const void *, QVariantList>>::failure(next);
        // readRest takes an empty batch as the end of the rest.
        if (next->values.isEmpty())
            return rest;
        // A batch larger than the count asked for fails the read, so the test notices it.
        if (next->values.size() > batch)
            return Result<QHash<const void *, QVariantList>>::failure(QStringLiteral("a batch too large"));
        // Batches for one shelf are joined in the order they arrive, so the total can be compared
        // with the tail of its list.
        rest[identity(next->holder)] += next->values;
    }
}

} // namespace

// Reading an archive in steps: the long lists of the root cut short at first, the rest of them in batches,
// with the checks of a whole read in every step.
class StagedUnarchiverTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        KeyedArchiveRegistry::registerClass<Shelf>(
            ShelfClass, {},
            [](const Shelf &shelf, KeyedArchiver &archiver) {
                archiver.encodeObject("books", shelf.d->books);
            },
            [](KeyedUnarchiver &unarchiver) {
                Shelf shelf;
                // decodeLongList is what lets a staged read cut this list; a whole read still gets
                // it complete.
                shelf.d->books = unarchiver.decodeLongList("books");
                return shelf;
            },
            [](const Shelf &shelf) -> const void * { return shelf.d.constData(); });
    }

    void theRestOfEachListFollowsInBatches_data()
    {
        QTest::addColumn<qsizetype>("headLength");
        QTest::addColumn<qsizetype>("batch");
        QTest::newRow("cut after 2, batches of 3") << qsizetype(2) << qsizetype(3);
        QTest::newRow("nothing first, batches of 1") << qsizetype(0) << qsizetype(1);
        // A head longer than every list leaves no rest, so the first next() must already come back
        // empty.
        QTest::newRow("longer than every list") << qsizetype(20) << qsizetype(5);
    }
    void theRestOfEachListFollowsInBatches()
    {
        QFETCH(qsizetype, headLength);
        QFETCH(qsizetype, batch);
        const QVariantList shelves { shelf(books(10, "long")), shelf(books(1, "short")), shelf(books(7)) };
        const auto data = KeyedArchiver::archivedData(shelves);
        QVERIFY(data);
        auto staged = StagedUnarchiver::open(*data, headLength);
        QVERIFY2(staged, qPrintable(staged.error()));

        const QVariantList first = staged->root().toList();
        QCOMPARE(first.size(), shelves.size());
        for (qsizetype i = 0; i < first.size(); ++i) {
            const QVariantList whole = shelves.at(i).value<Shelf>().d->books;
            // Each first list is the whole list cut to headLength; with a head of 2 the ten-book
            // shelf shows 2 books and the one-book shelf its single book.
            QCOMPARE(first.at(i).value<Shelf>().d->books, whole.first(std::min(headLength, whole.size())));
        }
        const auto rest = readRest(staged.value(), batch);
        QVERIFY2(rest, qPrintable(rest.error()));
        for (qsizetype i = 0; i < first.size(); ++i) {
            const QVariantList whole = shelves.at(i).value<Shelf>().d->books;
            // rest->value gives an empty list for a shelf with no rest, such as the one-book shelf
            // when the head is 2 or 20.
            QCOMPARE(first.at(i).value<Shelf>().d->books + rest->value(identity(first.at(i))), whole);
        }
        // A whole read gets every list whole at once.
        QCOMPARE(*KeyedUnarchiver::unarchiveObject(*data), QVariant(shelves));
    }

    void aValueOfBothStepsIsDecodedOnce()
    {
        // With a head of 1 the first "same" is decoded at open, and "other" and the second "same"
        // come later through next().
        const QVariantList shelves { shelf({ "same", "other", "same" }) };
        auto staged = StagedUnarchiver::open(*KeyedArchiver::archivedData(shelves), 1);
        QVERIFY2(staged, qPrintable(staged.error()));
        const QString first = staged->root().toList().at(0).value<Shelf>().d->books.at(0).toString();
        const auto rest = staged.value().next(10);
        QVERIFY2(rest, qPrintable(rest.error()));
        QCOMPARE(rest->values, QVariantList({ "other", "same" }));
        // Equal character pointers show that the later "same" is the very string decoded for the
        // head, not a second decode.
        QCOMPARE(rest->values.at(1).toString().constData(), first.constData());
    }

    // Two shelves that refer to one list (no archive of ours does): each gets its first values, then
    // the rest, the same values for both.
    void aListTwoObjectsReferToIsCutForEach()
    {
        // Object 1 is the root array of shelves 3 and 4, 2 its array class, 5 the shelf class, and
        // both shelves refer to list 6, whose entries 7, 8 and 9 are "a", "b" and "c".
        const QVariantList objects { "$null",
            dict({ { "NS.objects", QVariantList { uid(3), uid(4) } }, { "$class", uid(2) } }),
            classEntry("NSArray"), dict({ { "books", uid(6) }, { "$class", uid(5) } }),
            dict({ { "books", uid(6) }, { "$class", uid(5) } }), classEntry(ShelfClass),
            dict({ { "NS.objects", QVariantList { uid(7), uid(8), uid(9) } }, { "$class", uid(2) } }), "a",
            "b", "c" };
        auto staged = StagedUnarchiver::open(archiveOf(objects), 1);
        QVERIFY2(staged, qPrintable(staged.error()));
        const QVariantList first = staged->root().toList();
        QCOMPARE(first.at(0).value<Shelf>().d->books, QVariantList { "a" });
        QCOMPARE(first.at(1).value<Shelf>().d->books, QVariantList { "a" });
        const auto rest = readRest(staged.value(), 5);
        QVERIFY2(rest, qPrintable(rest.error()));
        QCOMPARE(rest->value(identity(first.at(0))), QVariantList({ "b", "c" }));
        QCOMPARE(rest->value(identity(first.at(1))), QVariantList({ "b", "c" }));
        // The two rests share character data, so the tail of the shared list is decoded once and
        // given to both shelves.
        QCOMPARE(rest->value(identity(first.at(0))).at(0).toString().constData(),
            rest->value(identity(first.at(1))).at(0).toString().constData());
    }

    void aFaultInTheRestIsAnErrorOfTheLaterStep_data()
    {
        QTest::addColumn<QVariant>("lastBook");
        QTest::newRow("reference out of range") << uid(40);
        QTest::newRow("no reference") << QVariant(qint64(3));
        QTest::newRow("the shelf itself") << uid(3);
        QTest::newRow("the root around the shelf") << uid(1);
    }
    void aFaultInTheRestIsAnErrorOfTheLaterStep()
    {
        QFETCH(QVariant, lastBook);
        // The shelf's list is [6, 6, lastBook]; with a head of 1 only the first "a" is read at
        // open, so the bad last entry surfaces only while reading the rest.
        const QVariantList objects { "$null",
            dict({ { "NS.objects", QVariantList { uid(3) } }, { "$class", uid(2) } }), classEntry("NSArray"),
            dict({ { "books", uid(5) }, { "$class", uid(4) } }), classEntry(ShelfClass),
            dict({ { "NS.objects", QVariantList { uid(6), uid(6), lastBook } }, { "$class", uid(2) } }),
            "a" };
        auto staged = StagedUnarchiver::open(archiveOf(objects), 1);
        QVERIFY2(staged, qPrintable(staged.error()));
        const auto rest = readRest(staged.value(), 1);
        QVERIFY(!rest);
        QVERIFY(!rest.error().isEmpty());
        // The same archive read whole fails as well, so the staged read finds the fault at a later
        // step but does not let it through.
        QVERIFY(!KeyedUnarchiver::unarchiveObject(archiveOf(objects)));
    }

    void anArchiveThatCannotBeOpenedIsAnError()
    {
        // Bytes that are no property list fail at open, and so does an archive whose root names a
        // class no test registers.
        QVERIFY(!StagedUnarchiver::open("not an archive", 1));
        QVERIFY(!StagedUnarchiver::open(
            archiveOf({ "$null", dict({ { "$class", uid(2) } }), classEntry("Mystery") }), 1));
    }
};

TALLOWFEN_TEST_MAIN(StagedUnarchiverTest)
#include "tst_stagedunarchiver.moc"
