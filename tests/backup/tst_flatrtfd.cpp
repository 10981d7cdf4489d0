/*
 * Writes flat RTFD containers with FlatRtfdWriter and reads them back through FlatRtfd::read. The
 * checks cover member names and contents coming back in their written order, the TXT.rtf member's
 * text taking its picture from the pic.png member, and headers that are cut short or inconsistent
 * giving a failed Result.
 */
#include "FlatRtfdWriter.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "backup/FlatRtfd.h"

#include <QtEndian>

namespace {

// Need not be a real image: the container only stores these bytes and hands them back.
const QByteArray Picture = "not really a png";
// "a", the picture pic.png in its attachment group with the character that stands for it, "b".
const QByteArray TextWithPicture
    = "{\\rtf1\\ansi\\ansicpg1252 a{{\\NeXTGraphic pic.png \\width320 \\height200\n"
      "}\\'ac}b}";

// Writes word little-endian over the four bytes at offset in a copy, so the caller's bytes stay as
// they were; offset + 4 must lie within bytes.
QByteArray withWordAt(QByteArray bytes, qsizetype offset, quint32 word)
{
    qToLittleEndian(word, bytes.data() + offset);
    return bytes;
}

} // namespace

class FlatRtfdTest : public QObject
{
    Q_OBJECT

private slots:
    void membersReadBackAsWritten()
    {
        const FlatRtfdWriter::Members members { { "TXT.rtf", TextWithPicture }, { "pic.png", Picture },
            { "empty", QByteArray() } };
        const Result<FlatRtfd> flat = FlatRtfd::read(FlatRtfdWriter::write(members));
        QVERIFY2(flat.ok(), qPrintable(flat.error()));
        QCOMPARE(flat->members().size(), 3);
        for (qsizetype i = 0; i < members.size(); ++i) {
            QCOMPARE(flat->members().at(i).name, members.at(i).first);
            QCOMPARE(flat->members().at(i).contents, members.at(i).second);
        }
        QCOMPARE(flat->member("pic.png"), Picture);
        // A missing member gives a null array, which sets it apart from the member "empty" that
        // holds no bytes.
        QVERIFY(flat->member("missing.png").isNull());
    }

    void theTextTakesItsPictureFromTheContainer()
    {
        const Result<FlatRtfd> flat = FlatRtfd::read(
            FlatRtfdWriter::write({ { "TXT.rtf", TextWithPicture }, { "pic.png", Picture } }));
        QVERIFY(flat.ok());
        const Result<StyledText> text = flat->styledText();
        QVERIFY2(text.ok(), qPrintable(text.error()));
        QCOMPARE(*text, StyledSamples::aPictureB());
    }

    void aNameEndedByNulLosesIt()
    {
        const Result<FlatRtfd> flat
            = FlatRtfd::read(FlatRtfdWriter::write({ { QString("TXT.rtf") + QChar(0), "{\\rtf1 x}" } }));
        QVERIFY(flat.ok());
        QCOMPARE(flat->styledText()->string(), QString("x"));
    }

    void withoutTheTextMemberThereIsNoText()
    {
        const Result<FlatRtfd> flat = FlatRtfd::read(FlatRtfdWriter::write({ { "pic.png", Picture } }));
        QVERIFY(flat.ok());
        QVERIFY(!flat->styledText().ok());
    }

    void brokenContainersFailCleanly_data()
    {
        const QByteArray good
            = FlatRtfdWriter::write({ { "TXT.rtf", "{\\rtf1 x}" }, { "pic.png", Picture } });
        // Offsets: magic 0, zero 4, version 8, count 12, first name length 16.
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("another magic") << QByteArray("RTFD").append(good.mid(4));
        // 14 bytes ends halfway through the count word.
        QTest::newRow("header cut off") << good.left(14);
        // A count no data could ever hold must be refused.
        QTest::newRow("a count of four thousand million") << withWordAt(good, 12, 0xFFFFFFFF);
        // Three members declared but only two written.
        QTest::newRow("a count one too many") << withWordAt(good, 12, 3);
        QTest::newRow("a name longer than the data") << withWordAt(good, 16, 0x7FFFFFFF);
        // 16 + 4 + 7 + 4 + 7 = 38 steps over the first name length, TXT.rtf, the second length and
        // pic.png, and lands on the first size word.
        QTest::newRow("a size longer than the data") << withWordAt(good, 16 + 4 + 7 + 4 + 7, 0xFFFFFFF0);
        QTest::newRow("contents cut off") << good.chopped(1);
        // 38 + 2 ends halfway through that first size word.
        QTest::newRow("sizes cut off") << good.left(16 + 4 + 7 + 4 + 7 + 2);
    }

    void brokenContainersFailCleanly()
    {
        QFETCH(QByteArray, data);
        QVERIFY(!FlatRtfd::read(data).ok());
    }
};

TALLOWFEN_TEST_MAIN(FlatRtfdTest)
#include "tst_flatrtfd.moc"
