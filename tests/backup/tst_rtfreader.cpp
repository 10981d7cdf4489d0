/*
 * Checks that RtfReader::read turns RTF bytes into StyledText whose text and per-run attributes
 * match an expected value. The data-driven rows build their expected StyledText from pairs of text
 * and attribute setter through styled(). When a comparison fails, describe() renders both sides as
 * readable runs. Further tests cover an attachment replaced by supplied picture bytes, input that
 * is not RTF at all, and malformed or extreme input that must still succeed with the text read up
 * to the point where reading stops.
 */
#include "TestMain.h"
#include "backup/RtfReader.h"

#include <functional>

namespace {

using Attributes = std::function<void(TextAttributes &)>;
using Runs = QList<std::pair<QString, Attributes>>;

// Leaves the default attributes untouched, so its run compares equal to unformatted reader output.
void plain(TextAttributes &) { }
void bold(TextAttributes &attributes)
{
    attributes.bold = true;
}

// Starts each run from default-constructed attributes and lets its setter change only the fields
// that differ, so a row names only what the RTF turns on; the runs are appended in the order
// given.
StyledText styled(const Runs &runs)
{
    StyledText text;
    for (const auto &[characters, set] : runs) {
        TextAttributes attributes;
        set(attributes);
        text.append(StyledText(characters, attributes));
    }
    return text;
}

// The runs as text, for a failure message.
QByteArray describe(const StyledText &text)
{
    QStringList runs;
    for (const StyledText::Run &run : text.runs()) {
        const TextAttributes &a = run.attributes;
        // Flags that are off become empty strings and an invalid colour adds no name, so only what
        // a run sets shows up in the message.
        runs << QStringLiteral("\"%1\" font '%2' %3pt%4%5%6%7 %8")
                    .arg(text.string().mid(run.start, run.length), a.fontFamily)
                    .arg(a.fontSize)
                    .arg(a.bold ? " bold" : "", a.italic ? " italic" : "", a.underline ? " underline" : "",
                        a.strikeOut ? " strike" : "", a.foreground.isValid() ? a.foreground.name() : "");
    }
    // Runs are joined with " | " and turned into UTF-8 so the result can be concatenated into the
    // QVERIFY2 message.
    return runs.join(" | ").toUtf8();
}

QByteArray deeplyNested(int depth)
{
    // For depth 3 this gives {\rtf1 a{{{b}}}}: the b sits inside depth groups within the document
    // group.
    return "{\\rtf1 a" + QByteArray(depth, '{') + "b" + QByteArray(depth, '}') + "}";
}

} // namespace

class RtfReaderTest : public QObject
{
    Q_OBJECT

private slots:
    void runs_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<StyledText>("expected");
        QTest::newRow("plain") << QByteArray("{\\rtf1\\ansi Hello}") << styled({ { "Hello", plain } });
        QTest::newRow("bold on and off") << QByteArray("{\\rtf1 a\\b b\\b0 c}")
                                         << styled({ { "a", plain }, { "b", bold }, { "c", plain } });
        QTest::newRow("italic") << QByteArray("{\\rtf1 \\i x}")
                                << styled({ { "x", [](TextAttributes &a) { a.italic = true; } } });
        QTest::newRow("underline and none")
            << QByteArray("{\\rtf1 \\ul u\\ulnone n\\ul1 v\\ul0 w}")
            << styled({ { "u", [](TextAttributes &a) { a.underline = true; } }, { "n", plain },
                   { "v", [](TextAttributes &a) { a.underline = true; } }, { "w", plain } });
        QTest::newRow("strike") << QByteArray("{\\rtf1 \\strike s\\strike0 t}")
                                << styled({ { "s", [](TextAttributes &a) { a.strikeOut = true; } },
                                       { "t", plain } });
        // \fs counts half points, so 36 is expected as an 18 point size.
        QTest::newRow("size in half points") << QByteArray(
            "{\\rtf1 \\fs36 big}") << styled({ { "big", [](TextAttributes &a) { a.fontSize = 18; } } });
        // \f1 selects the second table entry by its number, and the family is the name up to the
        // semicolon.
        QTest::newRow("font of the table")
            << QByteArray(
                   "{\\rtf1{\\fonttbl\\f0\\fswiss\\fcharset0 Helvetica;\\f1\\fnil Menlo-Regular;}\\f1 code}")
            << styled({ { "code", [](TextAttributes &a) { a.fontFamily = "Menlo-Regular"; } } });
        // Here each font entry is its own group, and the \* panose group inside font 1 must not
        // leak into the name Courier.
        QTest::newRow("font table of groups") << QByteArray(
            "{\\rtf1{\\fonttbl{\\f0\\froman Times;}{\\f1\\fmodern{\\*\\panose 02}Courier;}}\\f0 t\\f1 c}")
                                              << styled({ { "t",
                                                              [](TextAttributes &a) {
                                                                  a.fontFamily = "Times";
                                                              } },
                                                     { "c", [](TextAttributes &a) {
                                                          a.fontFamily = "Courier";
                                                      } } });
        // Index 0 of the colour table is the empty entry before the first semicolon, so \cf2 picks
        // blue; \cf0 and \cf9, past the table's end, both leave no colour, so the two texts are
        // expected as one plain run.
        QTest::newRow("colour of the table")
            << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}\\cf2 "
                          "blue\\cf0 auto\\cf9 none}")
            << styled({ { "blue", [](TextAttributes &a) { a.foreground = QColor(0, 0, 255); } },
                   { "autonone", plain } });
        QTest::newRow("\\u skips one fallback")
            << QByteArray("{\\rtf1 caf\\u233 e!}") << styled({ { "café!", plain } });
        QTest::newRow("\\uc0 skips none")
            << QByteArray("{\\rtf1\\uc0 \\u233 e}") << styled({ { "ée", plain } });
        QTest::newRow("\\uc2 skips two bytes")
            << QByteArray("{\\rtf1\\uc2 \\u8212\\'97\\'97x}") << styled({ { "—x", plain } });
        // Negative values are read as 65536 plus the value: -10179 gives 0xD83D and -8704 gives
        // 0xDE00, a high and a low surrogate forming one character; each ? is the skipped
        // fallback.
        QTest::newRow("negative \\u, a surrogate pair")
            << QByteArray("{\\rtf1 \\u-10179?\\u-8704?!}") << styled({ { "😀!", plain } });
        // The skip of 3 would reach c, but the group closes after a and b, so the count ends there
        // and cd is kept.
        QTest::newRow("\\uc ends with its group")
            << QByteArray("{\\rtf1 {\\uc3 \\u233 ab}cd}") << styled({ { "écd", plain } });
        QTest::newRow("\\'e9 in Windows-1252")
            << QByteArray("{\\rtf1\\ansi caf\\'e9}") << styled({ { "café", plain } });
        // \ansicpg1251 switches \' bytes to Windows-1251, where e4 and e0 are д and а.
        QTest::newRow("the code page of \\ansicpg")
            << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'e4\\'e0}") << styled({ { "да", plain } });
        // 77777 names no code page, so \'e9 is still read with the default Windows-1252.
        QTest::newRow("an unknown code page keeps the one before")
            << QByteArray("{\\rtf1\\ansi\\ansicpg77777 \\'e9}") << styled({ { "é", plain } });
        QTest::newRow("nested groups restore their state") << QByteArray("{\\rtf1 a{\\b b{\\i c}d}e}")
                                                           << styled({ { "a", plain }, { "b", bold },
                                                                  { "c",
                                                                      [](TextAttributes &a) {
                                                                          a.bold = true;
                                                                          a.italic = true;
                                                                      } },
                                                                  { "d", bold }, { "e", plain } });
        // Each of these groups is a destination whose contents are not text, the unknown one
        // marked with \* included, so only x remains.
        QTest::newRow("skipped destinations") << QByteArray(
            "{\\rtf1{\\*\\expandedcolortbl;;}{\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}"
            "{\\*\\unknown{\\b inside}}x}") << styled({ { "x", plain } });
        // After its delimiting space \bin3 takes the next three bytes, }{}, as data, so they
        // neither close nor open groups.
        QTest::newRow("binary data with braces")
            << QByteArray("{\\rtf1 a{\\*\\blob\\bin3 }{}}b}") << styled({ { "ab", plain } });
        // A backslash followed by a newline acts as a paragraph mark, giving \n like \par.
        QTest::newRow("paragraphs, lines and tabs")
            << QByteArray("{\\rtf1 a\\par b\\line c\\tab d\\\ne}") << styled({ { "a\nb\nc\td\ne", plain } });
        QTest::newRow("line ends of the file are no text")
            << QByteArray("{\\rtf1 a\r\nb\n}") << styled({ { "ab", plain } });
        // \~ is expected as U+00A0, a non-breaking space.
        QTest::newRow("escaped characters")
            << QByteArray("{\\rtf1 \\{x\\}\\\\\\~}") << styled({ { "{x}\\\u00A0", plain } });
        // The unclosed groups end with the input, and the runs read so far are kept.
        QTest::newRow("a closing brace missing")
            << QByteArray("{\\rtf1 a{\\b b") << styled({ { "a", plain }, { "b", bold } });
        // The document group closes after a, so the extra brace and the b after it are not read.
        QTest::newRow("a closing brace too many")
            << QByteArray("{\\rtf1 a}}b}") << styled({ { "a", plain } });
        // With no picture supplied for gone.png, neither the attachment group nor the \'ac byte
        // after it leaves any text.
        QTest::newRow("an attachment without its picture")
            << QByteArray("{\\rtf1 a{{\\NeXTGraphic gone.png \\width20}\\'ac}b}")
            << styled({ { "ab", plain } });
    }

    void runs()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(StyledText, expected);
        const Result<StyledText> text = RtfReader::read(rtf);
        QVERIFY2(text.ok(), qPrintable(text.error()));
        QVERIFY2(*text == expected, describe(*text) + "\n   expected: " + describe(expected));
    }

    void anAttachmentBecomesItsPicture()
    {
        const QByteArray rtf = "{\\rtf1 {\\b a{{\\NeXTGraphic my pic.png \\width20 \\height20}\\'ac}}b}";
        // The second argument maps the attachment's file name, spaces included, to its picture
        // bytes.
        const Result<StyledText> text = RtfReader::read(rtf, { { "my pic.png", "bytes" } });
        QVERIFY(text.ok());
        // The attachment becomes one character between a and b, takes bold from the surrounding \b
        // group, and its picture is listed with the supplied bytes and the file name.
        QCOMPARE(text->string(), QString("a") + StyledText::AttachmentCharacter + "b");
        QCOMPARE(text->pictures(), (QList<StyledPicture> { { "bytes", "my pic.png" } }));
        QVERIFY(text->attributesAt(1).bold);
    }

    void otherDataIsNoRtf()
    {
        // Plain text and empty input are both errors, not an empty result.
        QVERIFY(!RtfReader::read("Hello").ok());
        QVERIFY(!RtfReader::read("").ok());
    }

    // Input from another program's file: any of these ends with what could be read, or nothing.
    void hostileInputEnds_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("expected");
        // Nesting this deep is expected to stop the reading before b, leaving only a.
        QTest::newRow("groups a hundred thousand deep") << deeplyNested(100000) << "a";
        // The fallback count sits at the int limit; the skip swallows abc, but the é before it
        // stays.
        QTest::newRow("a huge fallback count") << QByteArray("{\\rtf1\\uc2147483647 \\u233 abc}") << "é";
        QTest::newRow("a huge parameter") << QByteArray("{\\rtf1\\fs99999999999999999999999 a}") << "a";
        // The value lies far outside 16 bits; the row expects code unit 1, the ? skipped and a
        // kept.
        QTest::newRow("a huge negative \\u")
            << QByteArray("{\\rtf1 \\u-99999999999 ?a}") << QString(QChar(char16_t(1))) + "a";
        // The declared data length runs far past the end of the input; the reading ends with the a
        // before it.
        QTest::newRow("binary data past the end") << QByteArray("{\\rtf1 a\\bin2147483647 xyz}") << "a";
        QTest::newRow("a cut \\'") << QByteArray("{\\rtf1 a\\'e") << "a";
        // A \' followed by two non-hex characters drops both and reading goes on with b.
        QTest::newRow("a bad \\'") << QByteArray("{\\rtf1 a\\'zzb}") << "ab";
        QTest::newRow("a backslash last") << QByteArray("{\\rtf1 a\\") << "a";
        // The expected text shows only the first 32 letters taken as the control word; the other
        // 68 and the space after them stay as text.
        QTest::newRow("a long control word")
            << QByteArray("{\\rtf1 \\" + QByteArray(100, 'x') + " a}") << QString(100 - 32, 'x') + " a";
    }

    void hostileInputEnds()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, expected);
        // Unlike runs(), only the plain string is compared, and reading must still report success.
        const Result<StyledText> text = RtfReader::read(rtf);
        QVERIFY(text.ok());
        QCOMPARE(text->string(), expected);
    }
};

TALLOWFEN_TEST_MAIN(RtfReaderTest)
#include "tst_rtfreader.moc"
