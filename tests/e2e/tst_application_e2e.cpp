#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TallowfenProcess.h"
#include "TargetWindow.h"
#include "model/StorageRegistry.h"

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
};

TALLOWFEN_E2E_MAIN(ApplicationE2ETest)
#include "tst_application_e2e.moc"
