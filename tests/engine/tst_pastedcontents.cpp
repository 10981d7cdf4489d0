/*
 * Checks which clipboard types PastedContents::of offers for a text. Plain UTF-8 is always there,
 * and HTML only when the styled text carries some style. A StyledText without attributes, even
 * over several lines, is offered like a plain string. Where HTML is offered, parsing it back with
 * fromHtml keeps the bold of the last character.
 */
#include "StyledSamples.h"
#include "TestMain.h"
#include "engine/PastedContents.h"

// Lets PlainOrStyledText serve as a QTest data column.
Q_DECLARE_METATYPE(PlainOrStyledText)

// What the clipboard offers for a pasted text decides how an office suite inserts it: markup comes in
// as paragraphs, plain text inline.
class PastedContentsTest : public QObject
{
    Q_OBJECT

private slots:
    void offeredTypes_data()
    {
        QTest::addColumn<PlainOrStyledText>("text");
        QTest::addColumn<QString>("plain");
        QTest::addColumn<bool>("markup");
        QTest::newRow("plain") << PlainOrStyledText(QString("one\ntwo")) << "one\ntwo" << false;
        // A clip or note copied as plain text.
        QTest::newRow("styled without a style")
            << PlainOrStyledText(StyledText("BBB-second")) << "BBB-second" << false;
        QTest::newRow("styled without a style, two lines")
            << PlainOrStyledText(StyledText("a\nb")) << "a\nb" << false;
        QTest::newRow("bold") << PlainOrStyledText(StyledSamples::bold("Ann")) << "Ann" << true;
        QTest::newRow("picture") << PlainOrStyledText(StyledSamples::aPictureB()) << "a(pic.png)\uFFFCb"
                                 << true;
        // "plain then " is 11 characters, so attributes from 11 with length 4 cover exactly
        // "bold", ending at the last character.
        StyledText partly("plain then bold");
        TextAttributes bold;
        bold.bold = true;
        partly.setAttributes(11, 4, bold);
        QTest::newRow("partly styled") << PlainOrStyledText(partly) << "plain then bold" << true;
    }

    // The bold check reads the last character, which for the partly styled row lies in the bold
    // run, so a lost style would show there.
    void offeredTypes()
    {
        QFETCH(PlainOrStyledText, text);
        const PasteboardContents contents = PastedContents::of(text);
        QTEST(QString::fromUtf8(contents.data(PasteboardContents::PlainTextUtf8Type)), "plain");
        QFETCH(bool, markup);
        QCOMPARE(contents.contains(PasteboardContents::HtmlType), markup);
        // The markup keeps the styles.
        if (markup)
            QCOMPARE(StyledText::fromHtml(QString::fromUtf8(contents.data(PasteboardContents::HtmlType)))
                         .attributesAt(text.length() - 1)
                         .bold,
                text.styled()->attributesAt(text.length() - 1).bold);
    }
};

TALLOWFEN_TEST_MAIN(PastedContentsTest)
#include "tst_pastedcontents.moc"
