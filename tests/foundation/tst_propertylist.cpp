/*
 * Tests PropertyList reading and writing in both XML and binary form. It covers round trips and
 * the types that values come back as, key order, dates, and a binary file written by a separate
 * script. It also covers refusing malformed, over-deep, cyclic or explosive input, file statuses,
 * refusing values that cannot be stored, dropping NUL characters and moving unreadable files
 * aside. Helpers build binary property lists by hand, so hostile layouts reach the reader without
 * going through the writer. Values are compared with == and also through typed(), since == alone
 * could let an int stand in for a qint64.
 */
#include "TestMain.h"
#include "foundation/OrderedDict.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"

#include <QColor>
#include <QtEndian>
#include <limits>

namespace {

QDateTime utc(int year, int month, int day, int hour, int minute, int second, int msec = 0)
{
    // Dates are built in UTC with milliseconds at 0 unless given, which matches what the reader
    // returns.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second, msec), QTimeZone::utc());
}

// The value with the type of every part, so a test sees qint64 where it expects qint64.
QString typed(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

// A binary property list made of arrays only: array i holds references to the arrays in refs[i].
QByteArray binaryArrays(const QList<QList<quint32>> &refs)
{
    // Objects follow the 8-byte header in order, and each array's offset is recorded before its
    // bytes are written, so array i is object i.
    QByteArray bytes("bplist00");
    QList<quint32> offsets;
    for (const auto &children : refs) {
        offsets.append(quint32(bytes.size()));
        // The marker keeps the element count in its low four bits, so each array here can hold at
        // most 15 references.
        bytes.append(char(0xA0 | children.size()));
        for (quint32 child : children) {
            // Each reference is a 4-byte big-endian object number, matching the reference width
            // set in the trailer.
            bytes.append(QByteArray(4, '\0'));
            qToBigEndian(child, bytes.data() + bytes.size() - 4);
        }
    }
    const quint64 table = quint64(bytes.size());
    for (quint32 offset : offsets) {
        bytes.append(QByteArray(4, '\0'));
        qToBigEndian(offset, bytes.data() + bytes.size() - 4);
    }
    // The 32-byte trailer holds the offset width at byte 6 and the reference width at byte 7, both
    // 4 here. The object count starts at byte 8, the top object is left as 0, and the table offset
    // starts at byte 24.
    QByteArray trailer(32, '\0');
    trailer[6] = 4;
    trailer[7] = 4;
    qToBigEndian(quint64(refs.size()), trailer.data() + 8);
    qToBigEndian(table, trailer.data() + 24);
    return bytes + trailer;
}

// A binary property list of one dictionary whose one key is the given string
// object (marker and characters) and whose value is the integer 1.
QByteArray binaryDictWithKey(const QByteArray &keyObject)
{
    QByteArray bytes("bplist00");
    // Object 0 is the dictionary at offset 8, and object 1 is the key 3 bytes later, after the
    // dictionary's marker and its two one-byte references. Object 2 is the integer right after the
    // key; with a 3-byte key the offsets are 8, 11 and 14.
    const QList<quint8> offsets { quint8(bytes.size()), quint8(bytes.size() + 3),
        quint8(bytes.size() + 3 + keyObject.size()) };
    bytes.append("\xD1\x01\x02", 3).append(keyObject).append("\x10\x01", 2);
    const quint64 table = quint64(bytes.size());
    for (quint8 offset : offsets)
        bytes.append(char(offset));
    QByteArray trailer(32, '\0');
    // Offset and reference widths of 1 byte fit here because the whole file stays far below 256
    // bytes.
    trailer[6] = 1;
    trailer[7] = 1;
    qToBigEndian(quint64(offsets.size()), trailer.data() + 8);
    qToBigEndian(table, trailer.data() + 24);
    return bytes + trailer;
}

// Arrays nested `levels` deep, each referring `fanout` times to the next one.
QByteArray binaryArrayChain(quint32 levels, int fanout)
{
    QList<QList<quint32>> refs;
    // Arrays 0 to levels - 2 each refer fanout times to the next one, and the last is empty. For
    // example, levels 3 with fanout 2 gives refs {{1, 1}, {2, 2}, {}}.
    for (quint32 i = 0; i + 1 < levels; ++i)
        refs.append(QList<quint32>(fanout, i + 1));
    refs.append(QList<quint32>());
    return binaryArrays(refs);
}

QByteArray nestedXmlArrays(int depth, const QByteArray &prefix = {})
{
    // The prefix goes between <plist> and the first <array>, so a test can put markup in front of
    // the nesting.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + prefix + QByteArray("<array>").repeated(depth)
        + QByteArray("</array>").repeated(depth) + "</plist>";
}

QByteArray readFixture(const QString &name)
{
    QFile file(QStringLiteral(TALLOWFEN_FIXTURES "/") + name);
    // A fixture that cannot be opened gives empty bytes, which the tests then see as unreadable
    // input.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // QFile closes when it goes out of scope, so the bytes are on disk by the time the caller
    // reads the file.
    file.write(bytes);
}

} // namespace

class PropertyListTest : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data()
    {
        QTest::addColumn<QVariant>("written");
        QTest::addColumn<QVariant>("expected");
        // Integers of every kind come back as qint64, so both qint64 extremes and values that
        // arrive as int, uint or quint64 are checked.
        const qint64 min = std::numeric_limits<qint64>::min();
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::newRow("string") << QVariant("Grüße <&> \"'\u00a0😀 a\x01z")
                                << QVariant("Grüße <&> \"'\u00a0😀 a\x01z");
        QTest::newRow("empty string") << QVariant("") << QVariant("");
        QTest::newRow("negative int") << QVariant(-5) << QVariant(qint64(-5));
        QTest::newRow("uint") << QVariant(4000000000u) << QVariant(qint64(4000000000));
        QTest::newRow("smallest qint64") << QVariant(min) << QVariant(min);
        QTest::newRow("largest qint64") << QVariant(max) << QVariant(max);
        // A quint64 no larger than the qint64 maximum is accepted and read back as qint64; quint64
        // max is refused further down.
        QTest::newRow("quint64 in range") << QVariant(quint64(max)) << QVariant(max);
        QTest::newRow("real") << QVariant(0.1) << QVariant(0.1);
        QTest::newRow("tiny real") << QVariant(-2.5e-300) << QVariant(-2.5e-300);
        // A float widens to double, and 0.5 is exact in both, so the read value equals 0.5.
        QTest::newRow("float") << QVariant(0.5f) << QVariant(0.5);
        QTest::newRow("booleans") << QVariant(QVariantList { true, false })
                                  << QVariant(QVariantList { true, false });
        // Written dates come back without milliseconds: 53.750 seconds is expected as 53.
        QTest::newRow("date") << QVariant(utc(2026, 3, 14, 9, 26, 53, 750))
                              << QVariant(utc(2026, 3, 14, 9, 26, 53));
        // Before 2001 the fraction still goes toward the earlier second: 23:59:59.500 reads back
        // as 23:59:59, where cutting toward the 2001 reference point would give 2000-01-01
        // 00:00:00.
        QTest::newRow("date before 2001")
            << QVariant(utc(1999, 12, 31, 23, 59, 59, 500)) << QVariant(utc(1999, 12, 31, 23, 59, 59));
        QTest::newRow("data") << QVariant(QByteArray("\0\xff\x10", 3))
                              << QVariant(QByteArray("\0\xff\x10", 3));
        // A QStringList comes back as a QVariantList of strings.
        QTest::newRow("string list") << QVariant(QStringList { "a", "b" })
                                     << QVariant(QVariantList { "a", "b" });
        QTest::newRow("nested array")
            << QVariant(QVariantList { 1, QVariantList { "x", QVariantList() } })
            << QVariant(QVariantList { qint64(1), QVariantList { "x", QVariantList() } });
        // The QVariantMap iterates a before b, so the reader returns an OrderedDict in that order,
        // with 2 widened to qint64.
        QTest::newRow("map") << QVariant(QVariantMap { { "b", 2 }, { "a", "x" } })
                             << QVariant::fromValue(OrderedDict { { "a", "x" }, { "b", qint64(2) } });
        QTest::newRow("uid") << QVariant::fromValue(PlistUid { 7 }) << QVariant::fromValue(PlistUid { 7 });
        // 70000 does not fit in two bytes, so this uid needs a wider encoding than 7 does.
        QTest::newRow("uid of four bytes")
            << QVariant::fromValue(PlistUid { 70000 }) << QVariant::fromValue(PlistUid { 70000 });
        // 255 is the largest one-byte value, and 256, 65536 and 2^32 each need the next width of
        // 2, 4 and 8 bytes.
        QTest::newRow("integers at every width")
            << QVariant(QVariantList { 255, 256, 65536, qint64(1) << 32 })
            << QVariant(QVariantList { qint64(255), qint64(256), qint64(65536), qint64(1) << 32 });
        // The 27-character phrase repeated 20 times gives 540 characters, far past the 15 a
        // marker's length nibble can hold; the extra é makes the second text non-ASCII.
        const QString longText = QString("fifteen or more characters ").repeated(20);
        QTest::newRow("long texts and data")
            << QVariant(QVariantList { longText, longText + "é", QByteArray(40, 'x') })
            << QVariant(QVariantList { longText, longText + "é", QByteArray(40, 'x') });
        // Only seven distinct texts fill 300 slots, more than 255 items in one array, so each
        // position must still read back its own text.
        QVariantList many;
        for (int i = 0; i < 300; ++i)
            many << QString::number(i % 7);
        QTest::newRow("300 items, equal texts among them") << QVariant(many) << QVariant(many);
        QTest::newRow("dictionary holding uids")
            << QVariant::fromValue(OrderedDict { { "root", QVariant::fromValue(PlistUid { 1 }) },
                   { "e", QVariant::fromValue(OrderedDict()) } })
            << QVariant::fromValue(OrderedDict { { "root", QVariant::fromValue(PlistUid { 1 }) },
                   { "e", QVariant::fromValue(OrderedDict()) } });
    }
    void roundTrip()
    {
        QFETCH(QVariant, written);
        QFETCH(QVariant, expected);
        // Each value goes through both writers, and each result must read back to the same
        // expected value and type.
        for (const auto &bytes : { PropertyList::toXml(written), PropertyList::toBinary(written) }) {
            QVERIFY2(bytes, qPrintable(bytes.error()));
            const auto read = PropertyList::fromData(*bytes);
            QCOMPARE(read.status, PropertyList::Status::Ok);
            QCOMPARE(read.value, expected);
            QCOMPARE(typed(read.value), typed(expected));
        }

        // normalized() must produce, without any file, the value that a write followed by a read
        // would give.
        auto normalized = PropertyList::normalized(written);
        QVERIFY(normalized);
        QCOMPARE(typed(*normalized), typed(expected));
    }

    void writeKeepsKeyOrder()
    {
        const OrderedDict inner { { "zz", 1 }, { "aa", 2 } };
        // Keys are unsorted, nested, and differ only by case ("apple" and "Apple"), so any sorting
        // on the way would reorder them.
        const OrderedDict dict { { "zebra", 1 }, { "apple", QVariant::fromValue(inner) }, { "mango", 3 },
            { "Apple", 4 } };
        auto xml = PropertyList::toXml(QVariant::fromValue(dict));
        QVERIFY(xml);
        qsizetype last = -1;
        // Each key must occur after the previous one in the XML text, which includes the nested zz
        // and aa that sit inside apple.
        for (const char *key : { "zebra", "apple", "zz", "aa", "mango", "Apple" }) {
            const qsizetype at = xml->indexOf(QByteArray("<key>") + key + "</key>");
            QVERIFY2(at > last, key);
            last = at;
        }
        QCOMPARE(PropertyList::fromData(*xml).value.value<OrderedDict>().keys(), dict.keys());
    }

    void datesCountFromTheStartOf2001()
    {
        auto xml = PropertyList::toXml(utc(2026, 3, 14, 9, 26, 53));
        QVERIFY(xml);
        // The XML form writes the date as UTC calendar text with a Z suffix and whole seconds.
        QVERIFY(xml->contains("<date>2026-03-14T09:26:53Z</date>"));
    }

    void readsBinary()
    {
        // Written byte by byte by binary-sample.py, so it does not depend on our writer.
        const auto read = PropertyList::fromData(readFixture("binary-sample.plist"));
        QCOMPARE(read.status, PropertyList::Status::Ok);
        const OrderedDict dict = read.value.value<OrderedDict>();
        // The keys come back in the order the file stores them, not sorted.
        QCOMPARE(dict.keys(),
            QStringList({ "name", "count", "big", "ratio", "on", "when", "bytes", "greek", "list", "ref" }));
        const OrderedDict expected {
            { "name", "Tallowfen" },
            { "count", qint64(-42) },
            { "big", qint64(1) << 40 },
            { "ratio", 0.5 },
            { "on", true },
            { "when", utc(2026, 3, 14, 9, 26, 53) },
            { "bytes", QByteArray("\0\x01\xff", 3) },
            { "greek", QString::fromUtf8("αβγ") },
            { "list", QVariantList { "a", qint64(1) } },
            { "ref", QVariant::fromValue(PlistUid { 3 }) },
        };
        // typed() also checks that each integer is a qint64 and that ref is a PlistUid rather than
        // a number.
        QCOMPARE(typed(read.value), typed(QVariant::fromValue(expected)));
    }

    void unreadableBytesAreReportedAsSuch_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray binary = readFixture("binary-sample.plist");
        QByteArray damagedTrailer = binary;
        // The trailer is the last 32 bytes, so size - 26 is its byte 6.
        damagedTrailer[damagedTrailer.size() - 26] = 0; // offset width 0

        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("hello, world");
        // Cutting 20 bytes from the end leaves the XML document unterminated.
        QTest::newRow("truncated XML") << PropertyList::toXml(QVariantList { "a", 1 })->chopped(20);
        QTest::newRow("truncated binary") << binary.left(binary.size() / 2);
        QTest::newRow("damaged binary trailer") << damagedTrailer;
        QTest::newRow("deeply nested XML") << nestedXmlArrays(100000);
        // The closing tags inside the comment must not count, so the 300 arrays that follow still
        // count as nested.
        QTest::newRow("nesting hidden behind a comment")
            << nestedXmlArrays(300, "<!--" + QByteArray("</array>").repeated(300) + "-->");
        QTest::newRow("deeply nested binary") << binaryArrayChain(100000, 1);
        // Array 0 refers to itself, so following references would never end.
        QTest::newRow("binary containing itself") << binaryArrays({ QList<quint32> { 0 } });
        // Each level refers twice to the next, so expanding every reference would build 2^60 - 1
        // arrays; the reader must refuse instead.
        QTest::newRow("binary expanding without bound") << binaryArrayChain(60, 2);
        // Both keys contain a NUL character, which the writer never emits, and either one must
        // make the file unreadable.
        QTest::newRow("binary key of UTF-16 holding NUL") << binaryDictWithKey(QByteArray("\x61\0\0", 3));
        QTest::newRow("binary key of ASCII holding NUL") << binaryDictWithKey(QByteArray("\x52"
                                                                                         "a\0",
            3));
    }

    void binaryKeysAreRead()
    {
        // The same layout with a non-NUL UTF-16 character reads as the key é, so the NUL rows fail
        // because of the NUL and not because of the layout.
        const auto read = PropertyList::fromData(binaryDictWithKey(QByteArray("\x61\0\xe9", 3)));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.value, QVariant::fromValue(OrderedDict { { QString("é"), qint64(1) } }));
    }
    void unreadableBytesAreReportedAsSuch()
    {
        QFETCH(QByteArray, bytes);
        const auto read = PropertyList::fromData(bytes);
        QCOMPARE(read.status, PropertyList::Status::Unreadable);
        QVERIFY(!read.error.isEmpty());
        QVERIFY(!read.value.isValid());
    }

    void nestingWithinTheLimitIsRead()
    {
        // Exactly MaximumDepth levels of nested arrays are read, and one level more is refused.
        QCOMPARE(PropertyList::fromData(nestedXmlArrays(PropertyList::MaximumDepth)).status,
            PropertyList::Status::Ok);
        QCOMPARE(PropertyList::fromData(nestedXmlArrays(PropertyList::MaximumDepth + 1)).status,
            PropertyList::Status::Unreadable);
        // Shared arrays are walked once when measured, so this takes no time; it expands to 2^9 - 1 arrays.
        const auto read = PropertyList::fromData(binaryArrayChain(9, 2));
        QCOMPARE(read.status, PropertyList::Status::Ok);
        // The top array holds two references to one shared child, and both are read back.
        QCOMPARE(read.value.toList().size(), 2);
    }

    void fileStatuses()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("sub/settings.plist");
        // The sub folder does not exist yet, so the file reads as Missing, not Unreadable.
        QCOMPARE(PropertyList::readFile(path).status, PropertyList::Status::Missing);

        const QVariant value = QVariant::fromValue(OrderedDict { { "a", qint64(1) } });
        // writeFile creates the missing sub folder, since the read that follows succeeds.
        QVERIFY(PropertyList::writeFile(path, value));
        auto read = PropertyList::readFile(path);
        QCOMPARE(read.status, PropertyList::Status::Ok);
        QCOMPARE(read.value, value);

        // A dictionary cut off after its key, with no value and no closing tags.
        writeBytes(path, "<?xml version=\"1.0\"?><plist><dict><key>a</key>");
        read = PropertyList::readFile(path);
        QCOMPARE(read.status, PropertyList::Status::Unreadable);
        QVERIFY(!read.error.isEmpty());

        // A directory exists, so it is not Missing; it cannot be read as a property list either.
        QCOMPARE(PropertyList::readFile(dir.path()).status, PropertyList::Status::Unreadable);
    }

    void refusesValuesItCannotHold_data()
    {
        QTest::addColumn<QVariant>("value");
        // MaximumDepth wraps around an empty list give MaximumDepth + 1 levels, one more than the
        // reader accepts.
        QVariant deep = QVariantList();
        for (int i = 0; i < PropertyList::MaximumDepth; ++i)
            deep = QVariantList { deep };
        QTest::newRow("colour") << QVariant(QColor(Qt::red));
        QTest::newRow("empty value") << QVariant();
        QTest::newRow("empty value in an array") << QVariant(QVariantList { 1, QVariant() });
        // quint64 max cannot be held in a qint64, unlike the quint64 value in roundTrip.
        QTest::newRow("integer above qint64") << QVariant(std::numeric_limits<quint64>::max());
        QTest::newRow("invalid date") << QVariant(QDateTime());
        QTest::newRow("date beyond 2069") << QVariant(utc(2100, 1, 1, 0, 0, 0));
        QTest::newRow("too deep") << deep;
    }
    void refusesValuesItCannotHold()
    {
        QFETCH(QVariant, value);
        for (const auto &bytes : { PropertyList::toXml(value), PropertyList::toBinary(value) }) {
            QVERIFY(!bytes);
            QVERIFY(!bytes.error().isEmpty());
        }
        // normalized() refuses the same values that both writers refuse.
        QVERIFY(!PropertyList::normalized(value));

        // A refused write leaves the file as it was.
        QTemporaryDir dir;
        const QString path = dir.filePath("kept.plist");
        QVERIFY(PropertyList::writeFile(path, QVariantList { "old" }));
        const QByteArray before = contentsOf(path);
        // The refused value follows a valid one, so any partial write would show up as changed
        // contents.
        QVERIFY(!PropertyList::writeFile(path, QVariantList { "new", value }));
        QCOMPARE(contentsOf(path), before);
    }

    // A NUL character cannot be written; it alone is lost, never the rest of the file.
    void writingDropsOnlyTheNulCharacters_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QVariant>("expected");
        const QString nul(QChar(0));
        QTest::newRow("in a string") << QVariant(QVariantList { "x", "a" + nul + "b" })
                                     << QVariant(QVariantList { "x", "ab" });
        // Dropping the NUL from "a" + NUL leaves the key a, and b is kept beside it.
        QTest::newRow("in a key") << QVariant(QVariantMap { { "a" + nul, 1 }, { "b", 2 } })
                                  << QVariant::fromValue(OrderedDict { { "a", 1 }, { "b", 2 } });
    }
    void writingDropsOnlyTheNulCharacters()
    {
        QFETCH(QVariant, value);
        QFETCH(QVariant, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("nul.plist");
        // The test fails if writeFile does not emit exactly this warning.
        QTest::ignoreMessage(QtWarningMsg, "Dropped NUL characters from a string written to a property list");
        QVERIFY(PropertyList::writeFile(path, value));
        const auto read = PropertyList::readFile(path);
        QVERIFY(read.ok());
        // expected is normalized first, so its ints compare as the qint64 values the file gives
        // back.
        QCOMPARE(read.value, *PropertyList::normalized(expected));
    }

    // Normalizing text gives what a file gives back: NUL characters dropped, a broken surrogate pair
    // replaced, anything else kept as it is.
    void normalizedTextReadsBackAsWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        const QString nul(QChar(0));
        // A high surrogate with no low surrogate after it cannot be encoded on its own, so it is
        // expected back as ?.
        const QString loneSurrogate(QChar(0xd800));
        QTest::newRow("plain") << "Grüße 😀 a\x01z"
                               << "Grüße 😀 a\x01z";
        QTest::newRow("NUL") << "a" + nul + "b"
                             << "ab";
        QTest::newRow("lone surrogate") << "a" + loneSurrogate + "b"
                                        << "a?b";
    }
    void normalizedTextReadsBackAsWritten()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        // Only the rows whose text holds a NUL produce the warning, so it is expected just for
        // those.
        if (text.contains(QChar(0)))
            QTest::ignoreMessage(
                QtWarningMsg, "Dropped NUL characters from a string written to a property list");
        const Result<QVariant> normalized = PropertyList::normalized(text);
        QVERIFY(normalized);
        QCOMPARE(normalized->toString(), expected);
    }

    void moveAsideKeepsTheFileBesideItsPlace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("broken.plist");
        QStringList moved;
        // The same path is moved twice, and the second target must differ from the first or it
        // would overwrite it.
        for (const QByteArray &garbage : { QByteArray("first"), QByteArray("second") }) {
            writeBytes(path, garbage);
            // moveAside logs a warning that names the file and the given reason.
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("broken\\.plist.*not a property list"));
            const QString target = PropertyList::moveAside(path, "not a property list");
            QVERIFY(target.startsWith(path + "."));
            QVERIFY(!QFile::exists(path));
            QCOMPARE(contentsOf(target), garbage);
            moved.append(target);
        }
        QVERIFY(moved.at(0) != moved.at(1));

        // Nothing is left at path, so the move fails, logs a critical message and returns an empty
        // target.
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression("Cannot move"));
        QVERIFY(PropertyList::moveAside(path, "gone").isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(PropertyListTest)
#include "tst_propertylist.moc"
