/*
 * Checks how clipboard contents are built. Plain text is offered under two text types as UTF-8,
 * and styled text adds HTML after them. A picture given to styledText is added last as PNG,
 * converted when it arrives in another format. Types keep the order of their first insertion, and
 * inserting a type again replaces its data in place.
 */
#include "TestMain.h"
#include "platform/PasteboardContents.h"

#include <QBuffer>
#include <QImage>

namespace {

// Encodes a 4 by 3 red picture in the given format into memory, to feed styledText's picture
// argument.
QByteArray encodedImage(const char *format)
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

} // namespace

class PasteboardContentsTest : public QObject
{
    Q_OBJECT

private slots:
    void plainTextOffersBothTextTypesAsUtf8()
    {
        // The non-ASCII characters check that both text types carry UTF-8 bytes.
        const auto contents = PasteboardContents::plainText(QStringLiteral("Grüße ✓"));
        QCOMPARE(contents.types(), QStringList({ "text/plain;charset=utf-8", "text/plain" }));
        QCOMPARE(contents.data("text/plain;charset=utf-8"), QStringLiteral("Grüße ✓").toUtf8());
        QCOMPARE(contents.data("text/plain"), QStringLiteral("Grüße ✓").toUtf8());
    }

    void styledTextOffersHtmlAfterThePlainText()
    {
        const auto contents = PasteboardContents::styledText("<b>Dear</b> you", "Dear you");
        QCOMPARE(contents.types(), QStringList({ "text/plain;charset=utf-8", "text/plain", "text/html" }));
        QCOMPARE(contents.data("text/html"), QByteArray("<b>Dear</b> you"));
        QCOMPARE(contents.data("text/plain"), QByteArray("Dear you"));
    }

    void onlyPictureIsAlsoOfferedAsPng_data()
    {
        QTest::addColumn<QByteArray>("picture");
        QTest::newRow("png kept as it is") << encodedImage("PNG");
        QTest::newRow("jpeg converted") << encodedImage("JPEG");
        QTest::newRow("bmp converted") << encodedImage("BMP");
    }

    void onlyPictureIsAlsoOfferedAsPng()
    {
        QFETCH(QByteArray, picture);
        const auto contents = PasteboardContents::styledText("<img src=\"pic.png\">", "(pic.png)", picture);
        QCOMPARE(contents.types().last(), QString("image/png"));
        const QByteArray png = contents.data("image/png");
        // Whatever the input format, the data begins with the PNG signature and decodes to the
        // original 4 by 3 size.
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(png).size(), QSize(4, 3));
        // A picture already in PNG is passed through byte for byte.
        if (picture.startsWith("\x89PNG"))
            QCOMPARE(png, picture);
    }

    void unreadablePictureGivesNoPngButKeepsTheText()
    {
        // Bytes that are not a picture leave out image/png but keep the text types.
        const auto contents = PasteboardContents::styledText("<p>x</p>", "(broken.png)", "not an image");
        QVERIFY(!contents.contains("image/png"));
        QCOMPARE(contents.data("text/plain"), QByteArray("(broken.png)"));
    }

    void insertReplacesDataInPlace()
    {
        PasteboardContents contents;
        contents.insert("text/html", "a");
        contents.insert("image/png", "b");
        contents.insert("text/html", "c");
        QCOMPARE(contents.types(), QStringList({ "text/html", "image/png" }));
        QCOMPARE(contents.data("text/html"), QByteArray("c"));
        // A type that was never inserted gives empty data.
        QCOMPARE(contents.data("text/uri-list"), QByteArray());
        QVERIFY(PasteboardContents().isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(PasteboardContentsTest)
#include "tst_pasteboardcontents.moc"
