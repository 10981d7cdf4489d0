#include "DesktopTools.h"
#include "E2EMain.h"
#include "ShortcutSamples.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "foundation/PropertyList.h"
#include "model/Path.h"
#include "model/toDictFile.h"

Q_DECLARE_METATYPE(TargetWindow::Toolkit)

namespace {

namespace S = ShortcutSamples;

// Each abbreviation is followed at once by more words, typed as fast as the row says.
const QString Typed = QStringLiteral("one tA two tB three tC four tD five ");
const QString Expected = QStringLiteral("one Alpha-expansion two Bravo three Charlie text four Delta five ");
constexpr int Runs = 5;
// Keys typed on behind an expansion with a cursor mark land at the mark, as after an instant replacement.
// The first space ends the word the previous run left unfinished.
const QString TypedAtMark = QStringLiteral(" tE Ann and Bob");
const QString ExpectedAtMark = QStringLiteral(" Dear Ann and Bob, ");

bool writeShortcutFile()
{
    const ShortcutNode::Ptr group = S::group(0, {},
        { S::shortcut("tA", QString("Alpha-expansion"), true), S::shortcut("tB", QString("Bravo"), true),
            S::shortcut("tC", QString("Charlie text"), true), S::shortcut("tD", QString("Delta"), true),
            S::shortcut("tE", QString("Dear %|,"), true), S::shortcut("tv", QString("Victor"), true) });
    // Only in the GTK target, named by the desktop entry below.
    const ShortcutNode::Ptr gtkOnly = S::group(ShortcutTreeNode::OnlySelectedApps, { "GTK Target" },
        { S::shortcut("tg", QString("gtk only"), true) });
    return PropertyList::writeFile(Path::shortcutPath(),
        QVariantList { QVariant::fromValue(toDict::dictFromShortcutNode(*group)),
            QVariant::fromValue(toDict::dictFromShortcutNode(*gtkOnly)) })
        .ok();
}

bool writeGtkTargetEntry()
{
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + "/applications";
    QFile entry(folder + "/gtk-target.desktop");
    return QDir().mkpath(folder) && entry.open(QIODevice::WriteOnly)
        && entry.write(
               "[Desktop Entry]\nType=Application\nName=GTK Target\nStartupWMClass=tallowfen-e2e-gtk\n")
        > 0;
}

} // namespace

// Keys typed right behind an abbreviation, in applications that fetch a paste
// while they go on handling keys (GTK, Tk): every key lands behind the
// expansion, or at its cursor mark, none is lost, at any typing speed.
class TypingOrderE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;

    static void addToolkitsAndSpeeds()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::addColumn<int>("delayMs");
        for (const auto toolkit : { TargetWindow::Toolkit::Gtk, TargetWindow::Toolkit::Tk }) {
            for (const int delayMs : { 2, 5, 12 })
                QTest::addRow("%s %d ms", qPrintable(TargetWindow::toolkitName(toolkit)), delayMs)
                    << toolkit << delayMs;
        }
    }

    // Types the text into a new window of the toolkit as fast as the row says, a few times, and checks
    // that the line comes out as expected and the user's clipboard comes back.
    static void typeRuns(const QString &typed, const QString &expected)
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        QFETCH(int, delayMs);
        for (int run = 0; run < Runs; ++run) {
            TargetWindow target(toolkit);
            QVERIFY2(target.start(), qPrintable(target.error()));
            QVERIFY(DesktopTools::xdotool({ "type", "--delay", QString::number(delayMs), typed }).ok());
            QVERIFY2(target.waitForLineText(expected), qPrintable(target.lineText()));
            QVERIFY(DesktopTools::waitFor(
                [] { return DesktopTools::readClipboard().output == "earlier words"; }));
            QCOMPARE(target.lineText(), expected);
        }
    }

private slots:
    void initTestCase()
    {
        QVERIFY(writeShortcutFile());
        QVERIFY(writeGtkTargetEntry());
        QVERIFY(DesktopTools::writeClipboard("earlier words").ok());
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
    }

    void cleanupTestCase() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error())); }

    void keysTypedAfterAnAbbreviationLandBehindItsExpansion_data() { addToolkitsAndSpeeds(); }

    void keysTypedAfterAnAbbreviationLandBehindItsExpansion() { typeRuns(Typed, Expected); }

    void keysTypedAfterACursorMarkLandAtIt_data() { addToolkitsAndSpeeds(); }

    void keysTypedAfterACursorMarkLandAtIt() { typeRuns(TypedAtMark, ExpectedAtMark); }

    // The application is asked for again only when the focus moves: an abbreviation kept for one application
    // expands there, and not in the window typed into next, nor after the focus came back.
    void groupForOneApplicationFollowsTheFocus()
    {
        TargetWindow gtk(TargetWindow::Toolkit::Gtk);
        TargetWindow tk(TargetWindow::Toolkit::Tk);
        QVERIFY2(gtk.start(), qPrintable(gtk.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "a tg " }).ok());
        QVERIFY2(gtk.waitForLineText("a gtk only "), qPrintable(gtk.lineText()));
        QVERIFY2(tk.start(), qPrintable(tk.error()));
        // The expansion behind it shows that the word before was seen and left alone.
        QVERIFY(DesktopTools::xdotool({ "type", "b tg tB " }).ok());
        QVERIFY2(tk.waitForLineText("b tg Bravo "), qPrintable(tk.lineText()));
        QVERIFY(gtk.focus());
        QVERIFY(DesktopTools::xdotool({ "type", "c tg " }).ok());
        QVERIFY2(gtk.waitForLineText("a gtk only c gtk only "), qPrintable(gtk.lineText()));
    }

    void wordsLastKeyStillDownWhenThePasteGoesOut_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        for (const auto toolkit : { TargetWindow::Toolkit::Gtk, TargetWindow::Toolkit::Tk })
            QTest::newRow(qPrintable(TargetWindow::toolkitName(toolkit))) << toolkit;
    }

    // A typist may not have let go of the word's last key when the delimiter comes: here it is "v", the
    // key of the paste chord.
    void wordsLastKeyStillDownWhenThePasteGoesOut()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "one t" }).ok());
        QVERIFY(DesktopTools::xdotool({ "keydown", "v", "key", "space", "sleep", "0.3", "keyup", "v" }).ok());
        QVERIFY2(target.waitForLineText("one Victor "), qPrintable(target.lineText()));
    }

    // A typist holds the delimiter down for a moment, and some applications (word processors that read
    // the keyboard as they handle a key) drop every key pressed while another is still down: the erase
    // and the paste go out once the delimiter is up.
    void delimiterHeldDownForAMoment()
    {
        TargetWindow target(TargetWindow::Toolkit::Tk);
        target.setOptions({ QStringLiteral("--drop-keys-while-held") });
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "one tv" }).ok());
        QVERIFY(DesktopTools::xdotool({ "keydown", "space", "sleep", "0.08", "keyup", "space" }).ok());
        QVERIFY2(target.waitForLineText("one Victor "), qPrintable(target.lineText()));
    }
};

TALLOWFEN_E2E_MAIN(TypingOrderE2ETest)
#include "tst_typingorder_e2e.moc"
