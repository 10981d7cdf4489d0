/*
 * Checks the binary property list reader against PropertyList's own writer and parser, and against
 * small files built by hand. Valid files come from PropertyList::toBinary, and what the reader
 * reads must print, with every type, just as PropertyList::fromData parses it. Hand-built files
 * from binaryObjects test the reference listing and each kind of damage. Damage inside an object
 * is expected to let open succeed and make the read fail, while a bad trailer is expected to make
 * open itself fail.
 */
#include "TestMain.h"
#include "foundation/BinaryPlistReader.h"
#include "foundation/OrderedDict.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"

namespace {

// The value with the type of every part, so a test sees qint64 where it expects qint64.
QString typed(const QVariant &value)
{
    // QDebug prints a QVariant with its type name, so an int and a qint64 holding 7 give different
    // text though they compare equal.
    QString text;
    QDebug(&text) << value;
    return text;
}

QVariant dict(const OrderedDict &dictionary)
{
    return QVariant::fromValue(dictionary);
}

// A binary property list of the given objects (marker and content each, references one byte wide),
// the first one its top.
QByteArray binaryObjects(const QList<QByteArray> &objects)
{
    QByteArray bytes("bplist00");
    QByteArray offsets;
    for (const QByteArray &object : objects) {
        // Each offset is one byte holding the object's position from the file's start, so the
        // objects must end before byte 256; for { "\x51k" } the object sits at 8, the table at 10,
        // and the file is 8 + 2 + 1 + 32 = 43 bytes.
        offsets.append(char(bytes.size()));
        bytes.append(object);
    }
    const auto table = char(bytes.size());
    // Only a few trailer bytes are set: the offset and reference sizes (bytes 6 and 7), the lowest
    // byte of the object count (15) and the lowest byte of the table's position (31); the top
    // object, bytes 16 to 23, stays 0, which is the first object.
    QByteArray trailer(32, '\0');
    trailer[6] = 1;
    trailer[7] = 1;
    trailer[15] = char(objects.size());
    trailer[31] = table;
    return bytes + offsets + trailer;
}

} // namespace

class TestBinaryPlistReader : public QObject
{
    Q_OBJECT

private slots:
    // Whatever the library's parser makes of a file, the reader makes the same of it.
    void readsAsTheParser_data()
    {
        QTest::addColumn<QVariant>("value");
        QVariantList many;
        for (int i = 0; i < 40; ++i)
            many << QStringLiteral("item %1").arg(i);
        QTest::newRow("scalars") << dict(
            { { "text", "plain" }, { "other", "Grüße 😀" }, { "small", 7 }, { "negative", -3 },
                { "large", Q_INT64_C(1) << 40 }, { "real", 0.25 }, { "yes", true }, { "no", false },
                { "data", QByteArray("\0\xff", 2) }, { "uid", QVariant::fromValue(PlistUid { 300 }) } });
        QTest::newRow("nested") << QVariant(QVariantList {
            dict({ { "a", QVariantList {} } }), dict({}), QVariantList { QVariantList { "deep" } } });
        // Forty items are more than a marker's own count can hold, so the length is written after
        // the marker.
        QTest::newRow("more than fifteen") << QVariant(many);
        QTest::newRow("written uid") << dict({ { "CF$UID", 5 } });
    }
    void readsAsTheParser()
    {
        QFETCH(QVariant, value);
        const Result<QByteArray> bytes = PropertyList::toBinary(value);
        QVERIFY(bytes);
        const auto reader = BinaryPlistReader::open(*bytes);
        QVERIFY(reader);
        const Result<QVariant> read = reader->value(reader->topObject());
        QVERIFY2(read, qPrintable(read.error()));
        const PropertyList::ReadResult parsed = PropertyList::fromData(*bytes);
        QVERIFY(parsed.ok());
        QCOMPARE(typed(*read), typed(parsed.value));
    }

    // The same moment as the parser reads, as a UTC date that needs no time zone of its own.
    void readsDates()
    {
        // The milliseconds check that the fraction of a second survives, and timeSpec checks that
        // the reader gives UTC rather than local time.
        const QVariant date = QDateTime(QDate(1999, 3, 1), QTime(12, 0, 7, 125), Qt::UTC);
        const Result<QByteArray> bytes = PropertyList::toBinary(QVariantList { date });
        QVERIFY(bytes);
        const auto reader = BinaryPlistReader::open(*bytes);
        QVERIFY(reader);
        const Result<QVariant> read = reader->value(reader->topObject());
        QVERIFY(read);
        const QDateTime readDate = read->toList().value(0).toDateTime();
        QCOMPARE(readDate, PropertyList::fromData(*bytes).value.toList().value(0).toDateTime());
        QCOMPARE(readDate.timeSpec(), Qt::UTC);
    }

    void listsReferences()
    {
        // Object 0 is a dictionary with key 1 and value 2, object 1 is the string "k" and object 2
        // is an array referring twice to object 1; references lists the keys before the values,
        // hence { 1, 2 } with keyCount 1.
        const QByteArray bytes = binaryObjects({ "\xD1\x01\x02", "\x51k", "\xA2\x01\x01" });
        const auto reader = BinaryPlistReader::open(bytes);
        QVERIFY(reader);
        const auto top = reader->references(0);
        QVERIFY(top && top->isDictionary);
        QCOMPARE(top->keyCount, quint64(1));
        QCOMPARE(top->objects, QList<quint64>({ 1, 2 }));
        const auto array = reader->references(2);
        QVERIFY(array && array->isContainer && !array->isDictionary);
        QCOMPARE(array->objects, QList<quint64>({ 1, 1 }));
        QVERIFY(!reader->references(1)->isContainer);
        QVERIFY(!reader->references(3)); // no such object
    }

    void refusesDamage_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Every trailer here is sound, so open succeeds and the damage shows only when the value
        // is read; for example, "\x55" asks for a five-character string where only two characters
        // follow.
        QTest::newRow("string beyond the end") << binaryObjects({ "\x55"
                                                                  "ab" });
        QTest::newRow("utf-16 beyond the end") << binaryObjects({ QByteArray("\x62\0a", 3) });
        QTest::newRow("data beyond the end") << binaryObjects({ "\x43xy" });
        QTest::newRow("integer of 32 bytes") << binaryObjects({ "\x15"
                                                                "0123" });
        QTest::newRow("real of two bytes") << binaryObjects({ "\x21xy" });
        QTest::newRow("uid of nine bytes") << binaryObjects({ "\x88"
                                                              "012345678" });
        QTest::newRow("unknown kind") << binaryObjects({ "\x70" });
        QTest::newRow("key that is no string") << binaryObjects({ "\xD1\x01\x02", "\x10\x05", "\x10\x01" });
        QTest::newRow("reference outside") << binaryObjects({ "\xA1\x07" });
    }
    void refusesDamage()
    {
        QFETCH(QByteArray, bytes);
        const auto reader = BinaryPlistReader::open(bytes);
        QVERIFY(reader);
        const Result<QVariant> read = reader->value(reader->topObject());
        QVERIFY(!read);
        QVERIFY(read.error().startsWith("the binary property list "));
    }

    void refusesDamagedTrailers_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // whole is the 43-byte file traced in binaryObjects; each row damages one thing in it,
        // counted from the end because the trailer is the last 32 bytes.
        const QByteArray whole = binaryObjects({ "\x51k" });
        QTest::newRow("xml") << QByteArray("<plist><string>k</string></plist>");
        QTest::newRow("cut short") << whole.left(whole.size() - 1);
        QByteArray wide = whole;
        wide[wide.size() - 32 + 7] = 9;
        QTest::newRow("references of nine bytes") << wide;
        QByteArray top = whole;
        // With only one object, top object 1 lies past the table.
        top[top.size() - 32 + 23] = 1;
        QTest::newRow("top beyond the objects") << top;
    }
    void refusesDamagedTrailers()
    {
        QFETCH(QByteArray, bytes);
        // open alone must fail here, before any value is read.
        QVERIFY(!BinaryPlistReader::open(bytes));
    }
};

TALLOWFEN_TEST_MAIN(TestBinaryPlistReader)
#include "tst_binaryplistreader.moc"
