#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"

namespace {

enum class Road { Tab, ClipboardHotKey, ClipCode };

bool tallowfenHasTheFocus()
{
    return DesktopTools::waitFor([] {
        return DesktopTools::xdotool({ "getwindowfocus", "getwindowname" }).output.trimmed() == "Tallowfen";
    });
}

bool type(const QString &text)
{
    return DesktopTools::xdotool({ "type", "--delay", "40", text }).ok();
}

} // namespace

Q_DECLARE_METATYPE(Road)

// A shortcut made while the program runs is on disk within a moment of the change, without a quit: a
// kill -9 (a crash, a power cut) right after it keeps it.
class ShortcutSavingE2ETest : public QObject
{
    Q_OBJECT

    // Makes the shortcut with the abbreviation and the expansion along the road, in the running program.
    static bool make(Road road, const QString &abbreviation, const QString &expansion, TargetWindow &target)
    {
        switch (road) {
        case Road::Tab: // the new-shortcut hot key, then the tab's two fields
            return DesktopTools::xdotool({ "key", "ctrl+alt+s" }).ok() && tallowfenHasTheFocus()
                && type(abbreviation) && DesktopTools::xdotool({ "key", "Tab" }).ok() && type(expansion);
        case Road::ClipboardHotKey: // the selection in the window in front becomes the expansion
            return type(expansion) && target.waitForLineText(expansion)
                && DesktopTools::xdotool({ "key", "ctrl+a" }).ok()
                && DesktopTools::xdotool({ "key", "ctrl+alt+t" }).ok()
                && nameNewShortcut(abbreviation, expansion);
        case Road::ClipCode: // the second newest clip becomes the expansion
            for (const QByteArray &clip : { expansion.toUtf8(), QByteArray("the newest clip") }) {
                if (!DesktopTools::writeClipboard(clip).ok()
                    || !DesktopTools::waitFor([&] { return ClipHistory::newestTextOnDisk() == clip; }))
                    return false;
            }
            return target.focus() && type(";1s") && DesktopTools::xdotool({ "key", "space" }).ok()
                && nameNewShortcut(abbreviation, expansion);
        }
        return false;
    }

    // Types the abbreviation of the shortcut just made, once the window shows it with its abbreviation
    // field focused: by then it is on disk, still without a name.
    static bool nameNewShortcut(const QString &abbreviation, const QString &expansion)
    {
        return tallowfenHasTheFocus()
            && DesktopTools::waitFor([&] { return UserFiles::expansionOnDisk(QString()) == expansion; })
            && type(abbreviation);
    }

private slots:
    // The registry read here goes before the notification centre it observes.
    void cleanupTestCase() { StorageRegistry::resetForTesting(); }

    void aShortcutJustMadeSurvivesAKill_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<QString>("abbreviation");
        QTest::addColumn<QString>("expansion");
        QTest::newRow("in the tab") << Road::Tab << "zqa"
                                    << "typed in the tab";
        QTest::newRow("with the clipboard hot key") << Road::ClipboardHotKey << "zqb"
                                                    << "taken with the hot key";
        QTest::newRow("with a clip code") << Road::ClipCode << "zqc"
                                          << "made from a clip";
    }

    void aShortcutJustMadeSurvivesAKill()
    {
        QFETCH(Road, road);
        QFETCH(QString, abbreviation);
        QFETCH(QString, expansion);
        {
            TallowfenProcess program;
            QVERIFY2(program.start(), qPrintable(program.error()));
            TargetWindow target;
            QVERIFY2(target.start(), qPrintable(target.error()));
            QVERIFY2(make(road, abbreviation, expansion, target), qPrintable(program.log()));
            // Written within a second of the change. The wait is on the file rather than a second, so that
            // a busy machine, slower to take the keys in, does not fail the test.
            QVERIFY2(
                DesktopTools::waitFor([&] { return UserFiles::expansionOnDisk(abbreviation) == expansion; }),
                qPrintable(
                    UserFiles::expansionOnDisk(abbreviation).value_or("<none>") + "\n" + program.log()));
            QVERIFY(program.kill());
        }

        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(type(abbreviation + " "));
        QVERIFY2(DesktopTools::waitFor([&] { return target.lineText().startsWith(expansion); }),
            qPrintable(target.lineText() + "\n" + program.log()));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(ShortcutSavingE2ETest)
#include "tst_shortcutsaving_e2e.moc"
