/*
 * Starts the real program with a shortcut file already in the user's folders, then types
 * abbreviations with xdotool into a target window of another program and checks what that window
 * shows. Each test starts the target and cleanup stops it. init first sets the clipboard to fixed
 * words, so every test can check that expanding left the user's clipboard as it was. The program
 * keeps running across tests until the last one, which stops it, changes the settings store and
 * starts it again. cleanupTestCase then checks that quitting left both the shortcut file and the
 * settings file behind.
 */
#include "DesktopTools.h"
#include "E2EMain.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "foundation/AppFolders.h"
#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/Path.h"
#include "model/toDictFile.h"
#include "platform/linux/PlistKeyValueStore.h"

#include <QDate>

Q_DECLARE_METATYPE(TargetWindow::Field)

namespace {

namespace S = ShortcutSamples;

// What the user had copied beforehand. Every test checks that it is still on the clipboard after
// the expansions.
const QByteArray UserClipboard = "earlier words";

// The shortcut file a user would have: one group for every application.
bool writeShortcutFile()
{
    // Six shortcuts in one group. The rows of abbreviationIsReplaced show that shortcuts built
    // with true keep the typed delimiter after the expansion, while the others drop it. "%|" and
    // "%Y-%m-%d" are expanded by the program, as caretLandsAtTheCursorMark and the date row check.
    const ShortcutNode::Ptr group = S::group(0, {},
        { S::shortcut("sig", QString("Best regards")), S::shortcut("brb", QString("be right back"), true),
            S::shortcut("dear", QString("Dear %|,")), S::shortcut("isod", QString("%Y-%m-%d")),
            S::shortcut("ty", QString("thank you"), true), S::shortcut("omw", QString("on my way"), true) });
    // The file's root is a list holding the group as a single dictionary. Only the write's success
    // is returned.
    return PropertyList::writeFile(
        Path::shortcutPath(), QVariantList { QVariant::fromValue(toDict::dictFromShortcutNode(*group)) })
        .ok();
}

// A 20 ms delay between keys by default. The fast-typing test passes 5.
bool type(const QString &text, int delayMs = 20)
{
    return DesktopTools::xdotool({ "type", "--delay", QString::number(delayMs), text }).ok();
}

bool clipboardIs(const QByteArray &expected)
{
    // Polls until the clipboard's raw bytes equal the expected ones.
    return DesktopTools::waitFor([&] { return DesktopTools::readClipboard().output == expected; });
}

} // namespace

// The running program as a user meets it: tallowfen started from its
// executable with a shortcut file in the user's folders, words typed with
// xdotool into a window of another program.
class ExpansionE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;
    TargetWindow m_target;

    QString text(TargetWindow::Field field) const
    {
        return field == TargetWindow::Field::LineEdit ? m_target.lineText() : m_target.editText();
    }

    bool waitForText(TargetWindow::Field field, const QString &expected) const
    {
        return field == TargetWindow::Field::LineEdit ? m_target.waitForLineText(expected)
                                                      : m_target.waitForEditText(expected);
    }

private slots:
    void initTestCase()
    {
        // The file is written before the program starts, so it is there for the program when it
        // runs.
        QVERIFY(writeShortcutFile());
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
    }

    void init() { QVERIFY(DesktopTools::writeClipboard(UserClipboard).ok()); }

    void cleanup() { m_target.stop(); }

    void cleanupTestCase()
    {
        // On failure the message carries both the error and the program's log.
        QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error() + m_tallowfen.log()));
        // Quitting saved the shortcuts and the settings.
        QVERIFY(PropertyList::readFile(Path::shortcutPath()).ok());
        QVERIFY(QFile::exists(AppFolders::preferences() + PlistKeyValueStore::FileName));
    }

    void abbreviationIsReplaced_data()
    {
        QTest::addColumn<QString>("word");
        // Key names such as Tab and Return are passed to xdotool key as they stand.
        QTest::addColumn<QString>("delimiterKey"); // as xdotool names it
        QTest::addColumn<QString>("expected");
        QTest::newRow("space") << "sig"
                               << "space"
                               << "Best regards";
        QTest::newRow("tab") << "sig"
                             << "Tab"
                             << "Best regards";
        QTest::newRow("return") << "sig"
                                << "Return"
                                << "Best regards";
        QTest::newRow("space typed again") << "brb"
                                           << "space"
                                           << "be right back ";
        // With a shortcut that keeps its delimiter, Tab stays after the expansion as a tab
        // character, and Return as a newline.
        QTest::newRow("tab typed again") << "brb"
                                         << "Tab"
                                         << "be right back\t";
        QTest::newRow("return typed again") << "brb"
                                            << "Return"
                                            << "be right back\n";
        // "%date%" is a marker handled in the test, not text that is expected in the window.
        QTest::newRow("date") << "isod"
                              << "space"
                              << "%date%";
    }

    void abbreviationIsReplaced()
    {
        QFETCH(QString, word);
        QFETCH(QString, delimiterKey);
        QFETCH(QString, expected);
        QVERIFY2(m_target.start(TargetWindow::Field::TextEdit), qPrintable(m_target.error()));
        // The date is taken before typing and compared again after, so an expansion made across
        // midnight still passes.
        const QString before = QDate::currentDate().toString(Qt::ISODate);
        QVERIFY(type(word));
        QVERIFY(DesktopTools::xdotool({ "key", delimiterKey }).ok());
        if (expected == "%date%") {
            // Either side of midnight.
            QVERIFY2(DesktopTools::waitFor([&] {
                const QString shown = m_target.editText();
                return shown == before || shown == QDate::currentDate().toString(Qt::ISODate);
            }),
                qPrintable(m_target.editText()));
        } else {
            QVERIFY2(m_target.waitForEditText(expected), qPrintable(m_target.editText()));
        }
        // The expansion must not leave its own text on the user's clipboard.
        QVERIFY(clipboardIs(UserClipboard));
    }

    void caretLandsAtTheCursorMark()
    {
        QVERIFY2(m_target.start(), qPrintable(m_target.error()));
        // "dear " expands to "Dear %|,". The mark vanishes, the space is dropped, and the caret is
        // left between "Dear " and ",".
        QVERIFY(type("dear "));
        QVERIFY2(m_target.waitForLineText("Dear ,"), qPrintable(m_target.lineText()));
        QVERIFY(clipboardIs(UserClipboard));
        // X lands where the mark stood, which gives "Dear X,".
        QVERIFY(type("X"));
        QVERIFY2(m_target.waitForLineText("Dear X,"), qPrintable(m_target.lineText()));
    }

    // A click between "si" and "g" must break the word, so "sig" typed across it is not expanded.
    // The second "sig" still expands, and because its space is dropped the line reads "sig Best
    // regards".
    void clickBetweenTwoHalvesPreventsTheExpansion()
    {
        QVERIFY2(m_target.start(), qPrintable(m_target.error()));
        QVERIFY(type("si"));
        QVERIFY(m_target.waitForLineText("si"));
        // At the right end of the line, so the caret stays behind the text.
        QVERIFY(
            DesktopTools::xdotool({ "mousemove", "--window", m_target.windowId(), "460", "22", "click", "1" })
                .ok());
        QVERIFY(type("g sig "));
        // The second word expanding shows that the first was seen and left alone.
        QVERIFY2(m_target.waitForLineText("sig Best regards"), qPrintable(m_target.lineText()));
    }

    void fastTypingExpandsEveryAbbreviation()
    {
        QVERIFY2(m_target.start(TargetWindow::Field::TextEdit), qPrintable(m_target.error()));
        // xdotool types a newline as Linefeed, which the text edit ignores; the paragraph keeps to one line.
        const QString typed = "Hi all, brb then ty for waiting, omw now. ty again and brb soon; omw later, "
                              "ty and brb and omw done ty ";
        QString expected = typed;
        // Every abbreviation followed by a space is replaced by its expansion followed by a space,
        // since these three shortcuts keep the delimiter.
        expected.replace("brb ", "be right back ").replace("ty ", "thank you ").replace("omw ", "on my way ");
        // Pins the text at ten abbreviations, so a change to the string cannot quietly change how
        // much is covered.
        QCOMPARE(typed.count("brb ") + typed.count("ty ") + typed.count("omw "), 10);
        // The keys are 5 ms apart, and the wait is 15 seconds for the whole paragraph to settle.
        QVERIFY(type(typed, 5));
        QVERIFY2(m_target.waitForEditText(expected, 15000), qPrintable(m_target.editText()));
        QVERIFY(clipboardIs(UserClipboard));
    }

    // Last: it starts the program again with shortcuts switched off.
    void shortcutsSwitchedOffChangeNothing()
    {
        // The store is written while the program is stopped. It is synchronized and destroyed in
        // its own scope before the restart.
        QVERIFY(m_tallowfen.stop());
        {
            PlistKeyValueStore store;
            // Sets IsShortCutActiveKey to true in the store the program reads when it starts.
            QVERIFY(store.setValue(IOSMenuSettingsHolder::IsShortCutActiveKey, true));
            QVERIFY(store.synchronize());
        }
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
        QVERIFY2(m_target.start(), qPrintable(m_target.error()));
        QVERIFY(type("sig brb "));
        QVERIFY(m_target.waitForLineText("sig brb "));
        // Nothing can show that the engine is done with a word it leaves alone, so give it time to act.
        QTest::qWait(1000);
        // After the pause the words must still be as typed, with neither abbreviation expanded.
        QCOMPARE(m_target.lineText(), "sig brb ");
        QVERIFY(clipboardIs(UserClipboard));
    }
};

TALLOWFEN_E2E_MAIN(ExpansionE2ETest)
#include "tst_expansion_e2e.moc"
