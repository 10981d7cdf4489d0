/*
 * Tests StyledText, a string with runs of TextAttributes whose attachment characters can carry
 * pictures. The helpers build pictures from small generated PNGs, sets of attributes, and texts
 * joined with append. toString prints a text's characters and each run with its set attributes, so
 * failed comparisons are readable. The slots cover equality, run merging, range clamping in
 * setAttributes and substring, appending, sharing of copies, listing pictures, and conversion to a
 * plain string with picture names. They also cover round trips through a QTextDocument and through
 * HTML, including how pictures are read from data URLs and local files.
 */
#include "TestMain.h"
#include "foundation/PictureUrls.h"
#include "foundation/StyledText.h"

#include <QBuffer>
#include <QImage>
#include <QTextBlock>
#include <QTextDocument>

Q_DECLARE_METATYPE(TextAttributes)
Q_DECLARE_METATYPE(StyledPicture)

// Readable failures: the characters, then each run's length and the attributes that are set.
char *toString(const StyledText &text)
{
    QStringList runs;
    for (const StyledText::Run &run : text.runs()) {
        const TextAttributes &a = run.attributes;
        QStringList set;
        if (!a.fontFamily.isEmpty())
            set << "family=" + a.fontFamily;
        if (a.fontSize > 0)
            set << "size=" + QString::number(a.fontSize);
        // Only the flags that are on are named, each by its short label.
        for (auto [on, name] : { std::pair(a.bold, "bold"), std::pair(a.italic, "italic"),
                 std::pair(a.underline, "underline"), std::pair(a.strikeOut, "strike") }) {
            if (on)
                set << name;
        }
        if (a.foreground.isValid())
            set << "fg=" + a.foreground.name(QColor::HexArgb);
        if (a.background.isValid())
            set << "bg=" + a.background.name(QColor::HexArgb);
        if (!a.link.isEmpty())
            set << "link=" + a.link;
        // Alignment is tested for being set and printed as its integer value, so a zero alignment
        // does not show.
        if (a.alignment)
            set << "align=" + QString::number(a.alignment.toInt());
        // A picture is printed by its file name and byte count, e.g. "picture=pic.png/N", not by
        // its bytes.
        if (a.picture)
            set << "picture=" + a.picture->fileName + "/" + QString::number(a.picture->data.size());
        runs << QString::number(run.length) + "{" + set.join(u',') + "}";
    }
    // QTest frees the char array that toString returns once the failure message is printed.
    return QTest::toString(text.string() + " " + runs.join(u' '));
}

namespace {

// A 3x2 image filled with one colour: different colours give different bytes, while the same
// colour gives equal bytes on every call, which picture equality relies on.
QByteArray pngBytes(const QColor &colour = Qt::red)
{
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

StyledPicture picture(const QString &fileName = QStringLiteral("pic.png"), const QColor &colour = Qt::red)
{
    return { pngBytes(colour), fileName };
}

TextAttributes bold()
{
    TextAttributes attributes;
    attributes.bold = true;
    return attributes;
}

// Every attribute set, so a change to any one of them shows.
TextAttributes rich()
{
    TextAttributes attributes;
    attributes.fontFamily = QStringLiteral("DejaVu Serif");
    attributes.fontSize = 14.5;
    attributes.bold = true;
    attributes.italic = true;
    attributes.underline = true;
    attributes.strikeOut = true;
    attributes.foreground = QColor(10, 20, 30);
    attributes.background = QColor(200, 210, 220, 128);
    attributes.link = QStringLiteral("https://example.org/a?b=c");
    attributes.alignment = Qt::AlignHCenter;
    return attributes;
}

// Works on a copy and returns it, so rows can change one attribute of a base set without touching
// the base.
template<typename Edit> TextAttributes with(TextAttributes attributes, Edit edit)
{
    edit(attributes);
    return attributes;
}

// Starts empty and appends each part in order, so adjacent parts with equal attributes are joined
// the way append joins them.
StyledText concatenated(std::initializer_list<StyledText> parts)
{
    StyledText result;
    for (const StyledText &part : parts)
        result.append(part);
    return result;
}

// The characters are "a", the picture's attachment character, then "b".
StyledText aPictureB(const StyledPicture &picture = ::picture())
{
    return concatenated({ StyledText(QStringLiteral("a")), StyledText::fromPicture(picture),
        StyledText(QStringLiteral("b")) });
}

} // namespace

class StyledTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Every row except "same" changes exactly one attribute of rich(), so each field must take
    // part in equality.
    void equalityOverCharactersAndAttributes_data()
    {
        QTest::addColumn<TextAttributes>("other");
        QTest::addColumn<bool>("equal");
        const TextAttributes base = rich();
        QTest::newRow("same") << base << true;
        QTest::newRow("family") << with(base, [](auto &a) { a.fontFamily = "Other"; }) << false;
        QTest::newRow("size") << with(base, [](auto &a) { a.fontSize = 14; }) << false;
        QTest::newRow("bold") << with(base, [](auto &a) { a.bold = false; }) << false;
        QTest::newRow("italic") << with(base, [](auto &a) { a.italic = false; }) << false;
        QTest::newRow("underline") << with(base, [](auto &a) { a.underline = false; }) << false;
        QTest::newRow("strike") << with(base, [](auto &a) { a.strikeOut = false; }) << false;
        QTest::newRow("foreground") << with(base, [](auto &a) { a.foreground = QColor(10, 20, 31); })
                                    << false;
        // Only the alpha changes, from 128 to 129, so colours must be compared with their alpha.
        QTest::newRow("background alpha") << with(base, [](auto &a) { a.background.setAlpha(129); }) << false;
        QTest::newRow("link") << with(base, [](auto &a) { a.link.clear(); }) << false;
        QTest::newRow("alignment") << with(base, [](auto &a) { a.alignment = Qt::AlignRight; }) << false;
        QTest::newRow("picture") << with(base, [](auto &a) { a.picture = picture(); }) << false;
    }

    void equalityOverCharactersAndAttributes()
    {
        QFETCH(TextAttributes, other);
        QFETCH(bool, equal);
        const StyledText original(QStringLiteral("abc"), rich());
        StyledText changed = original;
        // Only the middle character of "abc" gets the other attributes, so equality must look past
        // the first run.
        changed.setAttributes(1, 1, other);
        QCOMPARE(changed == original, equal);
        QCOMPARE(changed != original, !equal);
    }

    void equalityOverCharacters()
    {
        QVERIFY(StyledText(QStringLiteral("abc"), bold()) != StyledText(QStringLiteral("abd"), bold()));
        // A default text and one made from a null string are equal.
        QVERIFY(StyledText() == StyledText(QString()));
        // Equal values built in different ways are equal.
        StyledText pieces(QStringLiteral("ab"), bold());
        pieces.append(StyledText(QStringLiteral("c"), bold()));
        QCOMPARE(pieces, StyledText(QStringLiteral("abc"), bold()));
    }

    void picturesDifferByBytesAndName()
    {
        // The name alone, and the bytes alone (red against blue), each make two pictures differ.
        QVERIFY(aPictureB(picture("pic.png")) != aPictureB(picture("other.png")));
        QVERIFY(aPictureB(picture("pic.png", Qt::red)) != aPictureB(picture("pic.png", Qt::blue)));
        QCOMPARE(aPictureB(), aPictureB());
    }

    void runsMergeAndCoverTheText()
    {
        StyledText text(QStringLiteral("plain"));
        text.append(StyledText(QStringLiteral("BOLD"), bold()));
        text.append(StyledText(QStringLiteral("more"), bold()));
        text.append(StyledText(QStringLiteral("end")));
        using Run = StyledText::Run;
        // Runs are start, length and attributes: "plain" 0 for 5, then "BOLD" and "more" merged
        // into 5 for 8, then "end" 13 for 3.
        QCOMPARE(text.runs(), QList<Run>({ { 0, 5, {} }, { 5, 8, bold() }, { 13, 3, {} } }));

        // Making the middle plain again leaves one run.
        text.setAttributes(5, 8, {});
        QCOMPARE(text.runs(), QList<Run>({ { 0, 16, {} } }));

        text.setAttributes(3, 4, bold());
        // Bolding 3 for 4 in the 16 plain characters splits them into runs 0 for 3, 3 for 4 and 7
        // for 9.
        QCOMPARE(text.runs(), QList<Run>({ { 0, 3, {} }, { 3, 4, bold() }, { 7, 9, {} } }));
        QCOMPARE(text.attributesAt(2), TextAttributes());
        QCOMPARE(text.attributesAt(3), bold());
        QCOMPARE(text.attributesAt(6), bold());
        QCOMPARE(text.attributesAt(7), TextAttributes());
        // Positions outside the text, -1 and 16 here, give default attributes.
        QCOMPARE(text.attributesAt(-1), TextAttributes());
        QCOMPARE(text.attributesAt(16), TextAttributes());
        QVERIFY(StyledText().runs().isEmpty());
    }

    void setAttributesClampsTheRange_data()
    {
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<QString>("boldMask");
        QTest::newRow("inside") << qsizetype(1) << qsizetype(2) << "-bb-";
        // Masks mark bold per character of "abcd": a range is cut to the text, so start -2 length
        // 3 covers only index 0, and an empty, negative or out-of-text range changes nothing.
        QTest::newRow("before the start") << qsizetype(-2) << qsizetype(3) << "b---";
        QTest::newRow("past the end") << qsizetype(2) << qsizetype(10) << "--bb";
        QTest::newRow("whole and more") << qsizetype(-5) << qsizetype(50) << "bbbb";
        QTest::newRow("empty") << qsizetype(2) << qsizetype(0) << "----";
        QTest::newRow("negative length") << qsizetype(2) << qsizetype(-1) << "----";
        QTest::newRow("beyond the end") << qsizetype(9) << qsizetype(2) << "----";
    }

    void setAttributesClampsTheRange()
    {
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        QFETCH(QString, boldMask);
        StyledText text(QStringLiteral("abcd"));
        text.setAttributes(start, length, bold());
        QString mask;
        for (qsizetype i = 0; i < text.length(); ++i)
            mask += text.attributesAt(i).bold ? u'b' : u'-';
        QCOMPARE(mask, boldMask);
        // Setting attributes leaves the characters as they were.
        QCOMPARE(text.string(), QStringLiteral("abcd"));
    }

    void substringKeepsAttributes_data()
    {
        QTest::addColumn<qsizetype>("start");
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<StyledText>("expected");
        // The text is "aaBBcc", with only "BB" bold; e.g. start 1 length 4 gives "aBBc" in three
        // runs.
        const StyledText bb(QStringLiteral("BB"), bold());
        QTest::newRow("inside a run")
            << qsizetype(2) << qsizetype(1) << StyledText(QStringLiteral("B"), bold());
        QTest::newRow("across runs") << qsizetype(1) << qsizetype(4)
                                     << concatenated({ StyledText(QStringLiteral("a")), bb,
                                            StyledText(QStringLiteral("c")) });
        QTest::newRow("whole") << qsizetype(0) << qsizetype(6)
                               << concatenated({ StyledText(QStringLiteral("aa")), bb,
                                      StyledText(QStringLiteral("cc")) });
        QTest::newRow("runs past the end")
            << qsizetype(3) << qsizetype(100)
            << concatenated({ StyledText(QStringLiteral("B"), bold()), StyledText(QStringLiteral("cc")) });
        // Start -3 with length 5 ends at 2, so cutting to the text gives "aa"; the length counts
        // from the start as given, before it is cut.
        QTest::newRow("starts before") << qsizetype(-3) << qsizetype(5) << StyledText(QStringLiteral("aa"));
        QTest::newRow("starts past the end") << qsizetype(7) << qsizetype(2) << StyledText();
        // A negative length gives an empty text, not a backward range.
        QTest::newRow("negative length") << qsizetype(2) << qsizetype(-2) << StyledText();
    }

    void substringKeepsAttributes()
    {
        QFETCH(qsizetype, start);
        QFETCH(qsizetype, length);
        QFETCH(StyledText, expected);
        const StyledText text = concatenated(
            { StyledText(QStringLiteral("aa")), StyledText(QStringLiteral("BB"), bold()), StyledText("cc") });
        QCOMPARE(text.substring(start, length), expected);
    }

    void appendTextContinuesTheLastStyle()
    {
        StyledText text(QStringLiteral("a"));
        text.append(StyledText(QStringLiteral("B"), bold()));
        // A plain string appended takes the attributes of the last character, so "cd" becomes
        // bold.
        text.append(QStringLiteral("cd"));
        QCOMPARE(text,
            concatenated({ StyledText(QStringLiteral("a")), StyledText(QStringLiteral("Bcd"), bold()) }));

        StyledText empty;
        empty.append(QStringLiteral("x"));
        // With no last character to follow, the appended string gets default attributes.
        QCOMPARE(empty.runs(), QList<StyledText::Run>({ { 0, 1, {} } }));
        QCOMPARE(empty.attributesAt(0), TextAttributes());
    }

    void appendTextAfterAPictureTakesItsStyleButNotThePicture()
    {
        StyledText text = StyledText::fromPicture(picture(), bold());
        text.append(QStringLiteral("x"));
        // The "x" at position 1 takes the picture's bold attributes, yet pictures() still lists
        // one, so the picture stays with its own attachment character.
        QCOMPARE(text.attributesAt(1), bold());
        QCOMPARE(text.pictures().size(), 1);
        QCOMPARE(text.convertToString(), QStringLiteral("(pic.png)\uFFFCx"));
    }

    void appendToItself()
    {
        StyledText text = aPictureB();
        // Appending a text to itself must double it exactly once.
        text.append(text);
        QCOMPARE(text, concatenated({ aPictureB(), aPictureB() }));
        QCOMPARE(text.pictures(), QList<StyledPicture>({ picture(), picture() }));
    }

    void surrogatePairsKeepTheirAttributes()
    {
        const QString face = QStringLiteral("\U0001F600");
        // The emoji is two UTF-16 code units, so positions and lengths count code units:
        // substring(1, 2) is the whole emoji.
        QCOMPARE(face.size(), 2);
        StyledText text(QStringLiteral("x"));
        text.append(StyledText(face, bold()));
        text.append(StyledText(QStringLiteral("y")));

        const StyledText cut = text.substring(1, 2);
        QCOMPARE(cut, StyledText(face, bold()));

        StyledText joined(QStringLiteral("z"));
        joined.append(cut);
        joined.append(QStringLiteral("\U0001F601"));
        QCOMPARE(joined.string(), QStringLiteral("z\U0001F600\U0001F601"));
        // The bold emoji and the emoji appended as a plain string merge into one bold run of 4
        // code units starting at 1.
        QCOMPARE(joined.runs(), QList<StyledText::Run>({ { 0, 1, {} }, { 1, 4, bold() } }));
    }

    void copiesShareUntilChanged()
    {
        const StyledText original = aPictureB();
        StyledText copy = original;
        // A copy shares the original's data and identity; an equal text built anew does not share
        // it.
        QVERIFY(copy.isSharedWith(original));
        QCOMPARE(copy.identity(), original.identity());

        const StyledText rebuilt = aPictureB();
        QCOMPARE(rebuilt, original);
        QVERIFY(!rebuilt.isSharedWith(original));

        copy.append(QStringLiteral("!"));
        // The first change detaches the copy and gives it a new identity, leaving the original
        // unchanged.
        QVERIFY(!copy.isSharedWith(original));
        QVERIFY(copy.identity() != original.identity());
        QCOMPARE(original, aPictureB());
    }

    void picturesInOrder()
    {
        const StyledText text = concatenated({ StyledText::fromPicture(picture("one.png")), StyledText("x"),
            StyledText::fromPicture(picture("two.png")), StyledText::fromPicture(picture("two.png")) });
        QVERIFY(text.hasPictures());
        QCOMPARE(text.pictures(),
            QList<StyledPicture>({ picture("one.png"), picture("two.png"), picture("two.png") }));
        // An attachment character typed as plain text has no picture attached, so it counts as
        // none.
        QVERIFY(!StyledText(QStringLiteral("\uFFFC")).hasPictures());
        QVERIFY(StyledText(QStringLiteral("\uFFFC")).pictures().isEmpty());
    }

    void convertToString_data()
    {
        QTest::addColumn<StyledText>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << StyledText(QStringLiteral("just text"), bold()) << "just text";
        QTest::newRow("picture between words") << aPictureB() << "a(pic.png)\uFFFCb";
        QTest::newRow("distinct pictures side by side") << concatenated(
            { StyledText::fromPicture(picture("one.png")), StyledText::fromPicture(picture("two.png")) })
                                                        << "(one.png)\uFFFC(two.png)\uFFFC";
        // Equal pictures side by side share one run; each still gets its name.
        QTest::newRow("equal pictures side by side")
            << concatenated({ StyledText::fromPicture(picture()), StyledText::fromPicture(picture()) })
            << "(pic.png)\uFFFC(pic.png)\uFFFC";
        // A picture with an empty name writes only its attachment character, with no name in
        // parentheses.
        QTest::newRow("picture without a name") << aPictureB(picture(QString())) << "a\uFFFCb";
        QTest::newRow("attachment character without a picture") << StyledText("a\uFFFCb") << "a\uFFFCb";
        QTest::newRow("empty") << StyledText() << "";
    }

    void convertToString()
    {
        QFETCH(StyledText, text);
        QFETCH(QString, expected);
        QCOMPARE(text.convertToString(), expected);
    }

    void documentRoundTrip_data()
    {
        QTest::addColumn<StyledText>("text");
        const TextAttributes all = rich();
        QTest::newRow("empty") << StyledText();
        QTest::newRow("plain") << StyledText(QStringLiteral("plain"));
        QTest::newRow("family") << StyledText(
            "f", with({}, [](auto &a) { a.fontFamily = "DejaVu Sans Mono"; }));
        QTest::newRow("size") << StyledText("s", with({}, [](auto &a) { a.fontSize = 17.5; }));
        QTest::newRow("bold") << StyledText("b", bold());
        QTest::newRow("italic") << StyledText("i", with({}, [](auto &a) { a.italic = true; }));
        QTest::newRow("underline") << StyledText("u", with({}, [](auto &a) { a.underline = true; }));
        QTest::newRow("strike") << StyledText("s", with({}, [](auto &a) { a.strikeOut = true; }));
        QTest::newRow("foreground") << StyledText("c", with({}, [](auto &a) { a.foreground = Qt::red; }));
        QTest::newRow("background") << StyledText(
            "c", with({}, [](auto &a) { a.background = QColor(1, 2, 3, 4); }));
        QTest::newRow("link") << StyledText("l", with({}, [](auto &a) { a.link = "https://example.org/"; }));
        QTest::newRow("alignment") << StyledText(
            "r", with({}, [](auto &a) { a.alignment = Qt::AlignRight; }));
        QTest::newRow("everything") << StyledText(QStringLiteral("all"), all);
        QTest::newRow("picture") << aPictureB();
        QTest::newRow("styled picture") << StyledText::fromPicture(picture(), all);
        QTest::newRow("equal pictures side by side")
            << concatenated({ StyledText::fromPicture(picture()), StyledText::fromPicture(picture()) });
        QTest::newRow("picture without a name") << aPictureB(picture(QString()));
        // The bytes are kept as they are, whatever they hold.
        QTest::newRow("picture bytes kept")
            << aPictureB({ pngBytes() + "trailing", QStringLiteral("odd name %/.png") });
        QTest::newRow("paragraphs") << concatenated({
            StyledText("left\n"),
            StyledText("centre\n", with(bold(), [](auto &a) { a.alignment = Qt::AlignHCenter; })),
            StyledText("\n", with({}, [](auto &a) { a.alignment = Qt::AlignJustify; })),
            StyledText("right", with({}, [](auto &a) { a.alignment = Qt::AlignRight; })),
        });
        // The trailing newline still opens a block of its own: "line\n" makes two blocks.
        QTest::newRow("trailing newline") << StyledText(QStringLiteral("line\n"), bold());
        QTest::newRow("only newlines") << StyledText(QStringLiteral("\n\n"));
        QTest::newRow("non-BMP") << StyledText(QStringLiteral("\U0001F600"), bold());
    }

    void documentRoundTrip()
    {
        QFETCH(StyledText, text);
        QTextDocument document;
        text.toDocument(document);
        // The document must hold the same characters, one block per newline plus one, and read
        // back equal, so attributes, pictures and alignment all survive.
        QCOMPARE(document.toPlainText(), text.string());
        QCOMPARE(document.blockCount(), text.string().count(u'\n') + 1);
        QCOMPARE(StyledText::fromDocument(document), text);
    }

    void documentReplacesItsContents()
    {
        QTextDocument document;
        aPictureB().toDocument(document);
        // Writing a second text replaces the first, picture included, instead of adding to it.
        StyledText(QStringLiteral("second")).toDocument(document);
        QCOMPARE(StyledText::fromDocument(document), StyledText(QStringLiteral("second")));
    }

    void documentLineEndingsBecomeNewlines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("readBack");
        // Each kind of line ending reads back as one \n; "a\r\nb" gives a single break, not two.
        QTest::newRow("crlf") << "a\r\nb"
                              << "a\nb";
        QTest::newRow("cr") << "a\rb"
                            << "a\nb";
        QTest::newRow("paragraph separator") << "a\u2029b"
                                             << "a\nb";
        QTest::newRow("line separator") << "a\u2028b"
                                        << "a\nb";
    }

    void documentLineEndingsBecomeNewlines()
    {
        QFETCH(QString, text);
        QFETCH(QString, readBack);
        QTextDocument document;
        StyledText(text, bold()).toDocument(document);
        QCOMPARE(StyledText::fromDocument(document), StyledText(readBack, bold()));
    }

    void fromDocumentReadsImagesOfEditors()
    {
        QTextDocument document;
        QImage image(4, 4, QImage::Format_ARGB32);
        image.fill(Qt::green);
        document.addResource(QTextDocument::ImageResource, QUrl("pasted.png"), image);
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("x"));
        cursor.insertImage(QStringLiteral("pasted.png"));
        cursor.insertImage(QStringLiteral("missing.png"));

        const StyledText text = StyledText::fromDocument(document);
        // Only the image with a resource becomes a picture; the image whose resource is missing
        // leaves no character, so the text is "x" and one attachment character.
        QCOMPARE(text.string(), QStringLiteral("x\uFFFC"));
        const StyledPicture found = text.pictures().value(0);
        QCOMPARE(found.fileName, QStringLiteral("pasted.png"));
        // The stored bytes are decoded and compared as an image in one format, not byte by byte.
        QCOMPARE(QImage::fromData(found.data).convertToFormat(QImage::Format_ARGB32), image);
    }

    void htmlRoundTrip()
    {
        TextAttributes styled = bold();
        styled.italic = true;
        styled.foreground = QColor(200, 0, 0);
        // HTML has no place for the style of a paragraph break, so the newline is plain.
        const StyledText text = concatenated({ StyledText(QStringLiteral("plain ")),
            StyledText(QStringLiteral("bold"), styled), StyledText("\n"),
            StyledText::fromPicture(picture("photo.png")), StyledText(QStringLiteral(" <&> end")) });
        const QString html = text.toHtml();
        // The picture is written inline as a data URL carrying its name, so fromHtml can rebuild
        // both the name and the bytes.
        QVERIFY(html.contains(QStringLiteral("src=\"data:image/png;name=photo.png;base64,")));
        // "<&>" in the text must be escaped in the HTML and restored on reading.
        QCOMPARE(StyledText::fromHtml(html), text);
    }

    void fromHtmlPictures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QList<StyledPicture>>("expected");
        const StyledPicture red = picture();
        const QString base64 = QString::fromLatin1(red.data.toBase64());
        QTest::newRow("data url without a name")
            << "data:image/png;base64," + base64 << QList<StyledPicture>({ { red.data, "image.png" } });
        QTest::newRow("data url with a name") << "data:image/png;name=a%20b.png;base64," + base64
                                              << QList<StyledPicture>({ { red.data, "a b.png" } });
        // Bytes that are no image, and a URL with no comma before its data, give no picture.
        QTest::newRow("data url that is no image") << "data:image/png;base64,AAAA" << QList<StyledPicture>();
        QTest::newRow("data url without a comma") << "data:image/png;base64" << QList<StyledPicture>();
        // A readable local PNG is loaded and named after its file.
        QTest::newRow("local file") << "file://" + m_pictureFile
                                    << QList<StyledPicture>({ { red.data, "local.png" } });
        QTest::newRow("missing local file") << "file:///nonexistent/none.png" << QList<StyledPicture>();
        // A local file larger than PictureUrls::MaximumLocalPictureBytes is refused, even though
        // it starts with a valid PNG.
        QTest::newRow("local file larger than a picture may be")
            << "file://" + QDir(m_dir.path()).filePath("huge.png") << QList<StyledPicture>();
        QTest::newRow("local file that is no picture")
            << "file://" + QDir(m_dir.path()).filePath("notes.txt") << QList<StyledPicture>();
        QTest::newRow("local folder")
            << QUrl::fromLocalFile(QDir::tempPath()).toString() << QList<StyledPicture>();
        // Remote and relative sources give no picture.
        QTest::newRow("remote") << "https://example.org/x.png" << QList<StyledPicture>();
        QTest::newRow("relative") << "local.png" << QList<StyledPicture>();
    }

    void fromHtmlPictures()
    {
        QFETCH(QString, source);
        QFETCH(QList<StyledPicture>, expected);
        const StyledText text = StyledText::fromHtml("<p>a<img src=\"" + source + "\">b</p>");
        QCOMPARE(text.pictures(), expected);
        // When no picture is made, the img leaves no character at all between "a" and "b".
        QCOMPARE(text.string(), expected.isEmpty() ? QStringLiteral("ab") : QStringLiteral("a\uFFFCb"));
    }

    void fromHtmlParagraphsAndLineBreaks()
    {
        const StyledText text = StyledText::fromHtml(QStringLiteral("<p>one<br>two</p><p><b>three</b></p>"));
        QCOMPARE(text.string(), QStringLiteral("one\ntwo\nthree"));
        // "one" is at 0 to 2, \n at 3, "two" at 4 to 6, the paragraph break at 7 and "three" from
        // 8; only "three" is bold, not the break before it.
        QVERIFY(text.attributesAt(8).bold);
        QVERIFY(!text.attributesAt(7).bold);
    }

    void initTestCase()
    {
        // initTestCase runs before any test's data function, so these paths are ready when
        // fromHtmlPictures_data reads them.
        m_pictureFile = QDir(m_dir.path()).filePath(QStringLiteral("local.png"));
        QFile file(m_pictureFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngBytes());
        // A picture followed by more than the limit allows (a sparse file: nothing is written).
        QFile huge(QDir(m_dir.path()).filePath("huge.png"));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        huge.write(pngBytes());
        // One byte past the limit is the smallest size the limit must refuse.
        QVERIFY(huge.resize(PictureUrls::MaximumLocalPictureBytes + 1));
        QFile text(QDir(m_dir.path()).filePath("notes.txt"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Text instead of picture bytes, for the row that expects such a file to give no picture.
        text.write("private words, not a picture");
    }

private:
    // The folder lives as long as the test object, so the files made in initTestCase stay for
    // every row.
    QTemporaryDir m_dir;
    QString m_pictureFile;
};

TALLOWFEN_TEST_MAIN(StyledTextTest)
#include "tst_styledtext.moc"
