#include "DesktopTools.h"
#include "E2EMain.h"
#include "FakeShortcutSource.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "foundation/PropertyList.h"
#include "model/Path.h"
#include "model/toDictFile.h"

Q_DECLARE_METATYPE(TargetWindow::Toolkit)

namespace {

using S = FakeShortcutSource;

// Each abbreviation is followed at once by more words, typed as fast as the row says.
const QString Typed = QStringLiteral("one tA two tB three tC four tD five ");
const QString Expected
    = QStringLiteral("one Alpha-expansion two Bravo three Charlie text four Delta five ");
constexpr int Runs = 5;

bool writeShortcutFile()
{
    const ShortcutNode::Ptr group = S::group(0, {},
        { S::shortcut("tA", QString("Alpha-expansion"), true), S::shortcut("tB", QString("Bravo"), true),
            S::shortcut("tC", QString("Charlie text"), true), S::shortcut("tD", QString("Delta"), true) });
    return PropertyList::writeFile(
        Path::shortcutPath(), QVariantList { QVariant::fromValue(toDict::dictFromShortcutNode(*group)) })
        .ok();
}

} // namespace

// Keys typed right behind an abbreviation, in applications that fetch a paste
// while they go on handling keys (GTK, Tk): every key lands behind the
// expansion, none is lost, at any typing speed.
class TypingOrderE2ETest : public QObject
{
    Q_OBJECT

    TallowfenProcess m_tallowfen;

private slots:
    void initTestCase()
    {
        QVERIFY(writeShortcutFile());
        QVERIFY(DesktopTools::writeClipboard("earlier words").ok());
        QVERIFY2(m_tallowfen.start(), qPrintable(m_tallowfen.error()));
    }

    void cleanupTestCase() { QVERIFY2(m_tallowfen.stop(), qPrintable(m_tallowfen.error())); }

    void keysTypedAfterAnAbbreviationLandBehindItsExpansion_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        QTest::addColumn<int>("delayMs");
        for (const auto toolkit : { TargetWindow::Toolkit::Gtk, TargetWindow::Toolkit::Tk }) {
            for (const int delayMs : { 2, 5, 12 })
                QTest::addRow("%s %d ms", qPrintable(TargetWindow::toolkitName(toolkit)), delayMs)
                    << toolkit << delayMs;
        }
    }

    void keysTypedAfterAnAbbreviationLandBehindItsExpansion()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        QFETCH(int, delayMs);
        for (int run = 0; run < Runs; ++run) {
            TargetWindow target(toolkit);
            QVERIFY2(target.start(), qPrintable(target.error()));
            QVERIFY(DesktopTools::xdotool({ "type", "--delay", QString::number(delayMs), Typed }).ok());
            QVERIFY2(target.waitForLineText(Expected), qPrintable(target.lineText()));
            QVERIFY(DesktopTools::waitFor([] { return DesktopTools::readClipboard().output == "earlier words"; }));
            QCOMPARE(target.lineText(), Expected);
        }
    }
};

TALLOWFEN_E2E_MAIN(TypingOrderE2ETest)
#include "tst_typingorder_e2e.moc"
