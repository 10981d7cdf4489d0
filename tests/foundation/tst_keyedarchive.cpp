/*
 * Tests the keyed archiver and unarchiver: the layout of an archive, round trips through XML,
 * whole binary and streamed binary writing, object identity, and the refusal of values and
 * archives that cannot be handled. initTestCase registers two test types before any test runs.
 * Note is a shared value whose identity is its data pointer, and Cell can contain itself through a
 * shared pointer. Archives are either made by the archiver and read back, or built by hand with
 * archiveOf and the ArchiveEntries helpers as object tables. In those tables references are uid
 * indexes and object 0 is "$null".
 */
#include "ArchiveEntries.h"
#include "TestMain.h"
#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/PropertyList.h"

#include <QBuffer>
#include <QColor>
#include <QSharedData>
#include <memory>

namespace {

// A value type with implicit sharing, registered as an archive class of its own.
class Note
{
public:
    // Data has one field for each encode and decode call in the registration: a string, an
    // integer, a real, a bool, bytes and a nested object.
    struct Data : QSharedData
    {
        QString title;
        qint64 count = 0;
        double weight = 0;
        bool pinned = false;
        QByteArray blob;
        QVariant child;
    };

    Note()
        : d(new Data)
    { }
    // Every field except the title and child gets a fixed value that is not its default, so a
    // field lost in a round trip fails the comparison.
    Note(const QString &title, const QVariant &child = {})
        : Note()
    {
        d->title = title;
        d->count = -7;
        d->weight = 2.5;
        d->pinned = true;
        d->blob = QByteArray("\0\1", 2);
        d->child = child;
    }

    bool operator==(const Note &o) const
    {
        return d->title == o.d->title && d->count == o.d->count && d->weight == o.d->weight
            && d->pinned == o.d->pinned && d->blob == o.d->blob && d->child == o.d->child;
    }
    // This compares data pointers through constData, which does not detach, so two Notes are one
    // object exactly when they share Data; the registration gives the same pointer as a Note's
    // identity.
    bool isSharedWith(const Note &other) const { return d.constData() == other.d.constData(); }

    QSharedDataPointer<Data> d;
};

// A reference type that can point at itself: archiving it must fail, not loop.
struct Cell
{
    struct Data
    {
        QVariant next;
    };
    // Copies share one Data, so a Cell whose next holds a copy of itself refers to itself through
    // the shared pointer.
    std::shared_ptr<Data> d = std::make_shared<Data>();
    // Two Cells are equal only when they share the same Data, not when their contents match.
    bool operator==(const Cell &o) const { return d == o.d; }
};

} // namespace

Q_DECLARE_METATYPE(Note)
Q_DECLARE_METATYPE(Cell)

namespace {

const QString NoteClass = QStringLiteral("TestNote");

using ArchiveEntries::classEntry;
using ArchiveEntries::dict;
using ArchiveEntries::uid;

// Object 0 is "$null" in every archive built here, so the root defaults to 1, the first real
// object.
OrderedDict archiveOf(const QVariantList &objects, quint64 root = 1)
{
    return OrderedDict { { "$version", 100000 }, { "$archiver", "NSKeyedArchiver" },
        { "$top", dict({ { "root", uid(root) } }) }, { "$objects", objects } };
}

// Arrays nested `levels` deep, each referring `fanout` times to the next, written by
// hand since the archiver refuses to write too many levels.
OrderedDict nestedArrays(int levels, int fanout = 1)
{
    // Index 1 holds the NSArray class entry and the arrays start at index 2; array i, at index i +
    // 2, refers fanout times to index i + 3, and the last array is empty. With levels 3 and fanout
    // 2, indexes 2, 3 and 4 hold [3, 3], [4, 4] and []. Expanded, that is 1 + 2 + 4 = 7 arrays, or
    // 2^levels - 1 in general.
    QVariantList objects { "$null", classEntry("NSArray") };
    for (int i = 0; i < levels; ++i) {
        const QVariantList inner
            = i + 1 < levels ? QVariantList(fanout, uid(quint64(i) + 3)) : QVariantList();
        objects.append(dict({ { "NS.objects", inner }, { "$class", uid(1) } }));
    }
    return archiveOf(objects, 2);
}

QVariant nestedLists(int levels)
{
    // For levels 1 this gives one empty list; each further pass wraps the value once more, so
    // nestedLists(64) is 64 lists deep.
    QVariant value = QVariantList();
    for (int i = 1; i < levels; ++i)
        value = QVariantList { value };
    return value;
}

QString typed(const QVariant &value)
{
    // This prints the type of every part, so an int and a qint64, or a list and a map, that
    // compare equal still differ here.
    QString text;
    QDebug(&text) << value;
    return text;
}

// The ways an archive is written: whole as XML or binary, or streamed object by object.
enum class Writing { Xml, Binary, Streamed };

Result<QByteArray> archived(const QVariant &value, Writing writing)
{
    // Whole writing builds the complete archive in memory; streamed writing goes through
    // writeBinary into a QBuffer over bytes, and a write error becomes this function's failure.
    if (writing != Writing::Streamed) {
        return KeyedArchiver::archivedData(
            value, writing == Writing::Xml ? KeyedArchiver::Form::Xml : KeyedArchiver::Form::Binary);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const Result<void> written = KeyedArchiver::writeBinary(value, buffer);
    if (!written)
        return Result<QByteArray>::failure(written.error());
    return bytes;
}

// Archives the value and then unarchives it, in XML unless another writing is asked for; a write
// error is passed on without unarchiving.
Result<QVariant> roundTrip(const QVariant &value, Writing writing = Writing::Xml)
{
    auto data = archived(value, writing);
    if (!data)
        return Result<QVariant>::failure(data.error());
    return KeyedUnarchiver::unarchiveObject(*data);
}

const QList<Writing> EveryWriting { Writing::Xml, Writing::Binary, Writing::Streamed };

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

} // namespace

class KeyedArchiveTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Note is registered under NoteClass with the superclasses that follow it in $classes, an
        // encoder and a decoder for the same six keys, and an identity function. Two Notes with
        // the same data pointer therefore have one identity.
        KeyedArchiveRegistry::registerClass<Note>(
            NoteClass, { "TestBase", "NSObject" },
            [](const Note &note, KeyedArchiver &archiver) {
                archiver.encodeString("title", note.d->title);
                archiver.encodeInt("count", note.d->count);
                archiver.encodeDouble("weight", note.d->weight);
                archiver.encodeBool("pinned", note.d->pinned);
                archiver.encodeData("blob", note.d->blob);
                archiver.encodeObject("child", note.d->child);
            },
            [](KeyedUnarchiver &unarchiver) {
                Note note;
                note.d->title = unarchiver.decodeString("title");
                note.d->count = unarchiver.decodeInt("count");
                note.d->weight = unarchiver.decodeDouble("weight");
                note.d->pinned = unarchiver.decodeBool("pinned");
                note.d->blob = unarchiver.decodeData("blob");
                note.d->child = unarchiver.decodeObject("child");
                return note;
            },
            [](const Note &note) -> const void * { return note.d.constData(); });
        // Cell takes no superclasses, and its decoder reads nothing from the archive. Its identity
        // is the shared Data, so the copy inside its own next has the same identity as the cell
        // itself.
        KeyedArchiveRegistry::registerClass<Cell>(
            "TestCell", {},
            [](const Cell &cell, KeyedArchiver &archiver) { archiver.encodeObject("next", cell.d->next); },
            [](KeyedUnarchiver &) { return Cell(); },
            [](const Cell &cell) -> const void * { return cell.d.get(); });
    }

    void archiveLayout()
    {
        // There are two equal strings; the test expects one entry for both, reached through the
        // references rather than at fixed indexes.
        auto archive = KeyedArchiver::archivedPropertyList(QVariantList { "a", "a", 5 });
        QVERIFY(archive);
        QCOMPARE(archive->keys(), QStringList({ "$version", "$archiver", "$top", "$objects" }));
        QCOMPARE(archive->value("$version"), QVariant(qint64(100000)));
        QCOMPARE(archive->value("$archiver"), QVariant("NSKeyedArchiver"));
        const QVariantList objects = archive->value("$objects").toList();
        QCOMPARE(objects.value(0), QVariant("$null"));

        // $top maps "root" to a uid whose value is the root's index in $objects.
        const quint64 root
            = archive->value("$top").value<OrderedDict>().value("root").value<PlistUid>().value;
        const OrderedDict array = objects.value(qsizetype(root)).value<OrderedDict>();
        const QVariantList items = array.value("NS.objects").toList();
        QCOMPARE(items.size(), 3);
        QCOMPARE(items.at(0), items.at(1)); // one string, referred to twice
        QCOMPARE(objects.value(qsizetype(items.at(0).value<PlistUid>().value)), QVariant("a"));
        QCOMPARE(objects.value(qsizetype(items.at(2).value<PlistUid>().value)), QVariant(qint64(5)));

        const OrderedDict arrayClass
            = objects.value(qsizetype(array.value("$class").value<PlistUid>().value)).value<OrderedDict>();
        QCOMPARE(arrayClass.value("$classname"), QVariant("NSArray"));
        QCOMPARE(arrayClass.value("$classes"), QVariant(QVariantList { "NSArray", "NSObject" }));
    }

    void builtInsRoundTrip_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const OrderedDict ordered { { "z", 1 }, { "a", QVariantList { "x" } } };
        QTest::newRow("string") << QVariant("Grüße 😀") << QVariant("Grüße 😀");
        // An int comes back as qint64, a QStringList as a QVariantList and a QVariantMap as an
        // OrderedDict, so in those rows expected differs in type from value.
        QTest::newRow("integer") << QVariant(-3) << QVariant(qint64(-3));
        QTest::newRow("real") << QVariant(0.25) << QVariant(0.25);
        QTest::newRow("bool") << QVariant(false) << QVariant(false);
        QTest::newRow("data") << QVariant(QByteArray("\0\xff", 2)) << QVariant(QByteArray("\0\xff", 2));
        // The date keeps its milliseconds and comes back in UTC.
        QTest::newRow("date to the millisecond")
            << QVariant(utc(1999, 3, 1, 12, 0, 0, 125)) << QVariant(utc(1999, 3, 1, 12, 0, 0, 125).toUTC());
        QTest::newRow("empty root") << QVariant() << QVariant();
        // A null element survives in its place, between non-null ones.
        QTest::newRow("array with a hole")
            << QVariant(QVariantList { 1, QVariant(), QStringList { "s" } })
            << QVariant(QVariantList { qint64(1), QVariant(), QVariantList { "s" } });
        QTest::newRow("ordered dictionary")
            << dict(ordered) << dict({ { "z", qint64(1) }, { "a", QVariantList { "x" } } });
        QTest::newRow("map") << QVariant(QVariantMap { { "k", true } }) << dict({ { "k", true } });
        // 64 levels is accepted here; 65 is refused in refusesToArchive and
        // hostileArchivesGiveErrors.
        QTest::newRow("64 levels") << nestedLists(64) << nestedLists(64);
    }
    void builtInsRoundTrip()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        // Every row is checked through all three writings.
        for (const Writing writing : EveryWriting) {
            auto back = roundTrip(value, writing);
            QVERIFY2(back, qPrintable(back.error()));
            QCOMPARE(*back, expected);
            QCOMPARE(typed(*back), typed(expected)); // also the order of dictionary keys
        }
    }

    void aStreamedArchiveOfManyObjectsReadsBack()
    {
        // Over 65,536 objects and a file past 64 KiB, so neither a reference nor an offset fits in
        // two bytes; the shared note is written once.
        const Note shared("shared");
        QVariantList notes;
        for (int i = 0; i < 20000; ++i) {
            notes << QVariant::fromValue(Note(QString("note %1 ü").arg(i), QVariant::fromValue(shared)));
        }
        auto back = roundTrip(notes, Writing::Streamed);
        QVERIFY2(back, qPrintable(back.error()));
        const QVariantList read = back->toList();
        QCOMPARE(read.size(), notes.size());
        // Every 997th note is compared, and the last one too. The first and last notes' children
        // must then share one Data, so the shared note came back as one object.
        for (qsizetype i = 0; i < read.size(); i += 997)
            QCOMPARE(read.at(i).value<Note>(), notes.at(i).value<Note>());
        QCOMPARE(read.constLast().value<Note>(), notes.constLast().value<Note>());
        QVERIFY(read.first().value<Note>().d->child.value<Note>().isSharedWith(
            read.constLast().value<Note>().d->child.value<Note>()));
    }

    // A streamed archive is read as the same property list as one made whole: the same object table,
    // references, fields and key order, whatever the file's own layout.
    void aStreamedArchiveHoldsWhatAWholeOneHolds_data()
    {
        QTest::addColumn<QVariant>("value");
        // Every third title has text outside ASCII, and the shared title is longer than fifteen
        // characters, so strings of both kinds and of long length are written both ways.
        const Note shared("shared, and longer than fifteen characters");
        QVariantList notes;
        for (int i = 0; i < 300; ++i)
            notes << QVariant::fromValue(
                Note(i % 3 ? QString("note %1").arg(i) : QString("Grüße 😀 %1").arg(i),
                    QVariantList { QVariant::fromValue(shared), "text/plain", QString(), i % 2 == 0 }));
        QTest::newRow("notes sharing one") << QVariant(notes);
        QTest::newRow("built-ins") << QVariant(QVariantList {
            QVariantMap { { "k", QVariantList { 1, 2.5 } } }, utc(2024, 2, 29, 23, 59, 59, 250),
            QByteArray(40, 'x'), "", -(qint64(1) << 40), "$null", "NSArray" });
        QTest::newRow("one string") << QVariant("alone");
    }
    void aStreamedArchiveHoldsWhatAWholeOneHolds()
    {
        QFETCH(QVariant, value);
        const Result<QByteArray> streamed = archived(value, Writing::Streamed);
        const Result<QByteArray> whole = archived(value, Writing::Binary);
        QVERIFY2(streamed && whole, qPrintable(streamed.error() + whole.error()));
        const PropertyList::ReadResult streamedList = PropertyList::fromData(*streamed);
        const PropertyList::ReadResult wholeList = PropertyList::fromData(*whole);
        QVERIFY2(streamedList.ok(), qPrintable(streamedList.error));
        QCOMPARE(streamedList.value, wholeList.value);
        QCOMPARE(typed(streamedList.value), typed(wholeList.value));
    }

    void registeredClassRoundTrips()
    {
        const Note note("outer", QVariant::fromValue(Note("inner", QVariantList { "x" })));
        auto archive = KeyedArchiver::archivedPropertyList(QVariant::fromValue(note));
        QVERIFY(archive);
        // The class entry is expected last in the table, after the object that uses it, and its
        // $classes lists NoteClass before the registered superclasses.
        const OrderedDict classEntry = archive->value("$objects").toList().constLast().value<OrderedDict>();
        QCOMPARE(classEntry.value("$classes"), QVariant(QVariantList { NoteClass, "TestBase", "NSObject" }));

        auto back = roundTrip(QVariant::fromValue(note));
        QVERIFY2(back, qPrintable(back.error()));
        // The nested Note and the list inside it survive too, because operator== compares child.
        QCOMPARE(back->value<Note>(), note);
    }

    void anObjectReachedTwiceStaysOneObject()
    {
        const Note shared("shared");
        const Note twin("shared"); // equal, but another object
        const QVariantList list { QVariant::fromValue(shared), QVariant::fromValue(twin),
            QVariant::fromValue(Note("holder", QVariant::fromValue(shared))) };

        auto archive = KeyedArchiver::archivedPropertyList(list);
        QVERIFY(archive);
        // Counting the dictionaries with a "title" key counts the archived Notes: shared once
        // though it is reached twice, twin once more, and holder, 3 in all.
        int archivedNotes = 0;
        for (const QVariant &object : archive->value("$objects").toList())
            archivedNotes += object.value<OrderedDict>().contains("title") ? 1 : 0;
        QCOMPARE(archivedNotes, 3);

        auto back = roundTrip(list);
        QVERIFY2(back, qPrintable(back.error()));
        const QVariantList notes = back->toList();
        const Note first = notes.at(0).value<Note>();
        QCOMPARE(first, shared);
        // After unarchiving, the holder's child and the first element share one Data, while twin,
        // though equal, stays separate.
        QVERIFY(first.isSharedWith(notes.at(2).value<Note>().d->child.value<Note>()));
        QCOMPARE(notes.at(1).value<Note>(), twin);
        QVERIFY(!first.isSharedWith(notes.at(1).value<Note>()));
    }

    void refusesToArchive_data()
    {
        QTest::addColumn<QVariant>("value");
        Cell loop;
        // loop's next holds a copy of loop, which shares its Data, so the cell contains itself.
        loop.d->next = QVariant::fromValue(loop);
        QTest::newRow("unregistered class") << QVariant(QVariantList { QColor(Qt::red) });
        QTest::newRow("object containing itself") << QVariant::fromValue(loop);
        QTest::newRow("65 levels") << nestedLists(65);
        QTest::newRow("integer above qint64") << QVariant(std::numeric_limits<quint64>::max());
        QTest::newRow("invalid date") << QVariant(QDateTime());
    }
    void refusesToArchive()
    {
        QFETCH(QVariant, value);
        auto data = KeyedArchiver::archivedData(value);
        QByteArray streamed;
        QBuffer buffer(&streamed);
        buffer.open(QIODevice::WriteOnly);
        // Both ways of writing must refuse every value in this list.
        QVERIFY(!KeyedArchiver::writeBinary(value, buffer));
        // The cell that contains itself is let go of itself, so it is freed.
        if (value.metaType() == QMetaType::fromType<Cell>())
            value.value<Cell>().d->next.clear();
        QVERIFY(!data);
        QVERIFY(!data.error().isEmpty());
    }

    void acceptsMutableClassNames()
    {
        // Object 1 is an NSMutableArray holding object 3, an NSMutableDictionary whose key is
        // "key" at index 5 and whose value is uid 0. Uid 0 is the "$null" entry and reads back as
        // a null QVariant, and the mutable classes come back as a plain list and dictionary.
        const QVariantList objects {
            "$null",
            dict({ { "NS.objects", QVariantList { uid(3) } }, { "$class", uid(2) } }),
            classEntry("NSMutableArray"),
            dict({ { "NS.keys", QVariantList { uid(5) } }, { "NS.objects", QVariantList { uid(0) } },
                { "$class", uid(4) } }),
            classEntry("NSMutableDictionary"),
            "key",
        };
        auto back = KeyedUnarchiver::unarchiveObject(archiveOf(objects));
        QVERIFY2(back, qPrintable(back.error()));
        QCOMPARE(*back, QVariant(QVariantList { dict({ { "key", QVariant() } }) }));
    }

    void sharedArraysDecodeOnceAndShare()
    {
        // 2^16 - 1 arrays when nothing is shared, well within the allowance.
        auto back = KeyedUnarchiver::unarchiveObject(nestedArrays(16, 2));
        QVERIFY2(back, qPrintable(back.error()));
        const QVariantList pair = back->toList();
        QCOMPARE(pair.size(), 2);
        // Both elements of the top array are the same decoded list, so they share one buffer.
        QCOMPARE(pair.at(0).toList().constData(), pair.at(1).toList().constData());
    }

    void decodedTextIsCopiedOnceAndShared()
    {
        // The decoded text must not share the memory of the parsed archive, which is freed after
        // unarchiving; a text referred to twice is copied once and shared.
        const QString text = QStringLiteral("/clips/History/7.rtfd");
        const QByteArray bytes("\x01\x02", 2);
        const QVariantList objects { "$null",
            dict({ { "NS.objects", QVariantList { uid(3), uid(3), uid(4) } }, { "$class", uid(2) } }),
            classEntry("NSArray"), text, bytes };
        // Indexes 3 and 3 name the same text and index 4 names the bytes; the checks compare data
        // pointers, so equal content alone does not pass.
        auto back = KeyedUnarchiver::unarchiveObject(archiveOf(objects));
        QVERIFY2(back, qPrintable(back.error()));
        const QVariantList values = back->toList();
        QCOMPARE(values, QVariantList({ text, text, bytes }));
        QCOMPARE(values.at(0).toString().constData(), values.at(1).toString().constData());
        QVERIFY(values.at(0).toString().constData() != text.constData());
        QVERIFY(values.at(2).toByteArray().constData() != bytes.constData());
    }

    void hostileArchivesGiveErrors_data()
    {
        QTest::addColumn<QVariant>("archive"); // bytes or a property list
        // note is a class entry for NoteClass, used by the rows that decode a hand-built Note.
        const QVariant note = classEntry(NoteClass);
        auto data = KeyedArchiver::archivedData(QVariantList { "a", QVariant::fromValue(Note("n")) });
        QVERIFY(data);

        QTest::newRow("truncated") << QVariant(data->left(data->size() / 2));
        // This is a valid property list, a list of one integer, but not a keyed archive.
        QTest::newRow("not an archive") << QVariant(*PropertyList::toXml(QVariantList { 1 }));
        QTest::newRow("another archiver") << [&] {
            OrderedDict archive = archiveOf({ "$null", "x" });
            archive.insert("$archiver", "Other");
            return dict(archive);
        }();
        QTest::newRow("no root") << [&] {
            OrderedDict archive = archiveOf({ "$null", "x" });
            archive.insert("$top", dict({}));
            return dict(archive);
        }();
        // With the objects "$null" and "x", index 2 is one past the end.
        QTest::newRow("root out of range") << dict(archiveOf({ "$null", "x" }, 2));
        // The root is the largest quint64, far past the one object.
        QTest::newRow("root far out of range") << dict(archiveOf({ "$null" }, ~quint64(0)));
        QTest::newRow("element out of range") << dict(
            archiveOf({ "$null", dict({ { "NS.objects", QVariantList { uid(9) } }, { "$class", uid(2) } }),
                classEntry("NSArray") }));
        QTest::newRow("class out of range")
            << dict(archiveOf({ "$null", dict({ { "NS.objects", QVariantList() }, { "$class", uid(7) } }) }));
        QTest::newRow("class without a name") << dict(archiveOf(
            { "$null", dict({ { "NS.objects", QVariantList() }, { "$class", uid(2) } }), dict({}) }));
        QTest::newRow("unknown class")
            << dict(archiveOf({ "$null", dict({ { "$class", uid(2) } }), classEntry("Mystery") }));
        // Object 1 is an array whose only element is object 1 itself.
        QTest::newRow("array containing itself") << dict(
            archiveOf({ "$null", dict({ { "NS.objects", QVariantList { uid(1) } }, { "$class", uid(2) } }),
                classEntry("NSArray") }));
        // The Note at index 1 names itself as its child, so the decode must end in an error rather
        // than go on recursing.
        QTest::newRow("registered object containing itself") << dict(archiveOf({ "$null",
            dict({ { "title", uid(3) }, { "child", uid(1) }, { "$class", uid(2) } }), note, "t" }));
        QTest::newRow("65 levels") << dict(nestedArrays(65));
        // Sixty levels fit under the depth bound, but expanded without sharing they come to 2^60 -
        // 1 arrays by the count in nestedArrays; the archive must be refused.
        QTest::newRow("expanding without bound") << dict(nestedArrays(60, 2));
        // count holds a plain string inline where decodeInt expects an integer.
        QTest::newRow("string where an integer belongs")
            << dict(archiveOf({ "$null", dict({ { "count", "seven" }, { "$class", uid(2) } }), note }));
        // title refers to object 3, an NSArray, where decodeString expects text.
        QTest::newRow("array where a string belongs") << dict(
            archiveOf({ "$null", dict({ { "title", uid(3) }, { "$class", uid(2) } }), note,
                dict({ { "NS.objects", QVariantList() }, { "$class", uid(4) } }), classEntry("NSArray") }));
        QTest::newRow("elements not in an array") << dict(archiveOf(
            { "$null", dict({ { "NS.objects", "x" }, { "$class", uid(2) } }), classEntry("NSArray") }));
        QTest::newRow("element that is no reference") << dict(
            archiveOf({ "$null", dict({ { "NS.objects", QVariantList { qint64(3) } }, { "$class", uid(2) } }),
                classEntry("NSArray") }));
        QTest::newRow("more keys than values") << dict(archiveOf({ "$null",
            dict({ { "NS.keys", QVariantList { uid(3) } }, { "NS.objects", QVariantList() },
                { "$class", uid(2) } }),
            classEntry("NSDictionary"), "k" }));
        QTest::newRow("key that is not a string") << dict(archiveOf({ "$null",
            dict({ { "NS.keys", QVariantList { uid(3) } }, { "NS.objects", QVariantList { uid(3) } },
                { "$class", uid(2) } }),
            classEntry("NSDictionary"), qint64(4) }));
        // Object 1 is a plain list, not a dictionary with a $class.
        QTest::newRow("bare array as an object") << dict(archiveOf({ "$null", QVariantList { 1 } }));
        // 1e300 seconds lies far outside the range a QDateTime can hold.
        QTest::newRow("date out of range") << dict(archiveOf(
            { "$null", dict({ { "NS.time", 1e300 }, { "$class", uid(2) } }), classEntry("NSDate") }));
    }
    void hostileArchivesGiveErrors()
    {
        QFETCH(QVariant, archive);
        // Rows hold either raw bytes or an OrderedDict, and each goes to the matching
        // unarchiveObject overload.
        const auto result = archive.typeId() == QMetaType::QByteArray
            ? KeyedUnarchiver::unarchiveObject(archive.toByteArray())
            : KeyedUnarchiver::unarchiveObject(archive.value<OrderedDict>());
        QVERIFY(!result);
        QVERIFY(!result.error().isEmpty());

        // The same through the bytes of a file.
        if (archive.typeId() != QMetaType::QByteArray) {
            // Each hand-built archive is also written as XML and read from bytes, so it is refused
            // through the file bytes just as it was through the dictionary.
            auto xml = PropertyList::toXml(archive);
            QVERIFY(xml);
            QVERIFY(!KeyedUnarchiver::unarchiveObject(*xml));
        }
    }
};

TALLOWFEN_TEST_MAIN(KeyedArchiveTest)
#include "tst_keyedarchive.moc"
