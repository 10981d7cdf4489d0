/*
 * Drives the abbreviation engine end to end against a real window: xdotool types a word and its
 * delimiter there, then the same keys are handed to a Paster built on a FakeEngine. Each data row
 * chooses the field, the word, the delimiter and any text typed after the expansion. The test
 * waits until the paste queue stops simulating key presses, then compares the field's text with
 * the expected result. The clipboard is set before the typing and must read back unchanged at the
 * end.
 */
#include "DesktopTools.h"
#include "E2EMain.h"
#include "FakeEngine.h"
#include "ShortcutSamples.h"
#include "TargetWindow.h"
#include "engine/CustomEvent.h"
#include "engine/Paster.h"
#include "platform/Pasteboard.h"

// Lets TargetWindow::Field serve as a QTest data column and as a QFETCH type.
Q_DECLARE_METATYPE(TargetWindow::Field)

// The abbreviation engine against a real window: the word is typed there,
// then handed to the engine as the event tap would hand it over.
class PasterE2ETest : public QObject
{
    Q_OBJECT

    ShortcutNodeList m_shortcuts;

    // Gives the engine the keys the user typed, one press at a time.
    static void handOver(Paster &paster, const QString &typed)
    {
        // Each QChar goes in as its own one-character string, so "sig " arrives as four calls, in
        // the order typed.
        for (QChar key : typed)
            paster.charReceived(QString(key));
    }

private slots:
    void initTestCase()
    {
        // The %| in "Dear %|," is checked by the "caret at the cursor mark" row: "John" typed
        // after the expansion must give "Dear John,", so the caret sits before the comma.
        m_shortcuts = { ShortcutSamples::group(0, {},
            { ShortcutSamples::shortcut("sig", QString("Best regards, Ann"), true),
                ShortcutSamples::shortcut("dear", QString("Dear %|,"), false) }) };
    }

    void abbreviationIsReplacedAndClipboardComesBack_data()
    {
        QTest::addColumn<TargetWindow::Field>("field");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("delimiterKey"); // as xdotool names it
        QTest::addColumn<QString>("delimiter"); // the key's text, as the engine receives it
        QTest::addColumn<QString>("thenTyped"); // typed after the expansion, to see where the caret is
        QTest::addColumn<QString>("expected");
        QTest::newRow("line edit") << TargetWindow::Field::LineEdit << "sig"
                                   << "space"
                                   << " "
                                   << ""
                                   << "Best regards, Ann ";
        QTest::newRow("caret at the cursor mark") << TargetWindow::Field::LineEdit << "dear"
                                                  << "space"
                                                  << " "
                                                  << "John"
                                                  << "Dear John,";
        // Return's text reaches the engine as "\r", while the text edit shows a line break, so the
        // expected text ends in "\n".
        QTest::newRow("text edit, return") << TargetWindow::Field::TextEdit << "sig"
                                           << "Return"
                                           << "\r"
                                           << ""
                                           << "Best regards, Ann\n";
    }

    void abbreviationIsReplacedAndClipboardComesBack()
    {
        QFETCH(TargetWindow::Field, field);
        QFETCH(QString, word);
        QFETCH(QString, delimiterKey);
        QFETCH(QString, delimiter);
        QFETCH(QString, thenTyped);
        QFETCH(QString, expected);
        QVERIFY(DesktopTools::writeClipboard("earlier words").ok());
        TargetWindow target;
        QVERIFY2(target.start(field), qPrintable(target.error()));
        const auto text
            = [&] { return field == TargetWindow::Field::LineEdit ? target.lineText() : target.editText(); };
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", word }).ok());
        QVERIFY(DesktopTools::xdotool({ "key", delimiterKey }).ok());
        // The word plus its delimiter, e.g. "sig " with 4 characters, must be in the field before
        // the engine hears the keys, so the expansion works on text the window already shows.
        QVERIFY2(DesktopTools::waitFor([&] { return text().size() == word.size() + 1; }), qPrintable(text()));

        FakeEngine engine;
        engine.shortcuts = m_shortcuts;
        Paster paster(engine.engine);
        handOver(paster, word + delimiter);
        // Further typing waits until the paste queue no longer simulates key presses, so the typed
        // text cannot land among the engine's own keys.
        QVERIFY(
            DesktopTools::waitFor([&engine] { return !engine.engine.pasteQueue().getIsSymulateKeypress(); }));
        if (!thenTyped.isEmpty())
            QVERIFY(DesktopTools::xdotool({ "type", "--delay", "20", thenTyped }).ok());
        QVERIFY2(DesktopTools::waitFor([&] { return text() == expected; }), qPrintable(text()));

        // "earlier words" was on the clipboard before the typing, so the expansion's use of the
        // clipboard must leave it as it was.
        const auto clipboard = DesktopTools::readClipboard();
        QVERIFY(clipboard.ok());
        QCOMPARE(clipboard.output, QByteArray("earlier words"));
    }
};

TALLOWFEN_E2E_MAIN(PasterE2ETest)
#include "tst_paster_e2e.moc"
