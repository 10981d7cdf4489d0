#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "RecordingBrowser.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "UserFiles.h"
#include "foundation/AppFolders.h"
#include "foundation/PropertyList.h"
#include "foundation/Singletons.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"

#include <QDir>
#include <QProcess>

// The whole program, started as a user starts it, with empty data folders.
class ApplicationE2ETest : public QObject
{
    Q_OBJECT

    static bool expandsDemoShortcut(TargetWindow &target)
    {
        if (!DesktopTools::xdotool({ "type", "--delay", "40", ";gm " }).ok())
            return false;
        return DesktopTools::waitFor([&] { return target.lineText().startsWith("Good morning!"); });
    }

private slots:
    void initTestCase() { QVERIFY(RecordingBrowser::install()); }

    // The registry read here goes before the notification centre it observes.
    void cleanupTestCase() { StorageRegistry::resetForTesting(); }

    void typedShortcutAndCopiedTextSurviveARestart()
    {
        {
            TallowfenProcess program;
            QVERIFY2(program.start(), qPrintable(program.error()));

            // A second start hands over to the running program and ends at once.
            QProcess second;
            second.start(QStringLiteral(TALLOWFEN_EXECUTABLE), {});
            QVERIFY(second.waitForFinished(10000));
            QCOMPARE(second.exitCode(), 0);
            QVERIFY(program.isRunning());

            TargetWindow target;
            QVERIFY2(target.start(), qPrintable(target.error()));
            QVERIFY2(expandsDemoShortcut(target), qPrintable(target.lineText()));
            QVERIFY(!target.lineText().contains(";gm"));

            QVERIFY(DesktopTools::writeClipboard("Copied for the history").ok());
            QVERIFY2(DesktopTools::waitFor(
                         [] { return ClipHistory::textsOnDisk().contains("Copied for the history"); }),
                qPrintable(ClipHistory::textsOnDisk().join('|')));
            QVERIFY2(program.stop(), qPrintable(program.error()));
        }

        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY2(expandsDemoShortcut(target), qPrintable(target.lineText()));
        QVERIFY(ClipHistory::textsOnDisk().contains("Copied for the history"));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }

    // A NUL character (a copy from a terminal or a binary tool) never enters the shortcut tree, where it
    // would make every later save of the shortcut file fail.
    void copyWithANulBecomesAShortcutWithoutIt()
    {
        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::writeClipboard(QByteArray("before\0after", 12)).ok());
        // The hot key copies the selection of the window in front (there is none) and makes a shortcut of
        // what the clipboard holds.
        QVERIFY(DesktopTools::xdotool({ "key", "ctrl+alt+t" }).ok());
        // The copy is waited for up to a second, the window opens and the clipboard is read.
        QTest::qWait(3000);
        QVERIFY2(program.stop(), qPrintable(program.error()));
        QVERIFY(PropertyList::readFile(Path::shortcutPath()).ok());
        QFile saved(Path::shortcutPath());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY2(saved.readAll().contains("<string>beforeafter</string>"), qPrintable(program.log()));
    }

    void aFirstStartOpensTheManualOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("hideManual"); // "Hide Help Manual at Launch", ticked as it comes
        QTest::addColumn<int>("manualOpenings");
        QTest::newRow("as it comes: only the help shortcut") << true << 1;
        QTest::newRow("unticked: the start and the help shortcut") << false << 2;
    }

    // The first start opened the manual although the box that hides it was ticked, and over plain http.
    void aFirstStartOpensTheManualOnlyWhenAsked()
    {
        QFETCH(bool, hideManual);
        QFETCH(int, manualOpenings);
        QDir(AppFolders::preferences()).removeRecursively();
        QDir(AppFolders::applicationSupport()).removeRecursively();
        Singletons::resetForTesting();
        MSettings::instance().setIsFirstLaunch(hideManual);
        MSettings::saveSettings();
        Singletons::resetForTesting();
        auto help
            = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Help", ShortcutTreeNode::AllApps, {}));
        help->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(";hlp", QString("%hotkey:help%"))));
        QVERIFY(UserFiles::writeShortcutFile(help));
        RecordingBrowser::forget();

        TallowfenProcess program;
        QVERIFY2(program.start(), qPrintable(program.error()));
        // The help shortcut opens the manual after whatever the start opened.
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "40", ";hlp " }).ok());
        QVERIFY2(DesktopTools::waitFor([&] { return RecordingBrowser::opened().size() >= manualOpenings; }),
            qPrintable(RecordingBrowser::opened().join('\n') + program.log()));
        QCOMPARE(RecordingBrowser::opened(),
            QStringList(manualOpenings, "https://www.brindlecove.com/tallowfen-manual/#PREFERENCES"));
        QVERIFY2(program.stop(), qPrintable(program.error()));
    }
};

TALLOWFEN_E2E_MAIN(ApplicationE2ETest)
#include "tst_application_e2e.moc"
