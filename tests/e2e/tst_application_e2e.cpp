#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringStorage.h"

#include <QProcess>
#include <csignal>

// The whole program, started as a user starts it, with empty data folders.
class ApplicationE2ETest : public QObject
{
    Q_OBJECT

    static constexpr const char *EngineRunning = "Expansion engine running";

    // Starts the program and waits until its engine listens; the output is collected in `log`.
    static bool startProgram(QProcess &program, QByteArray &log)
    {
        QObject::connect(&program, &QProcess::readyReadStandardError, &program,
            [&program, &log] { log += program.readAllStandardError(); });
        program.start(QStringLiteral(TALLOWFEN_EXECUTABLE), {});
        return program.waitForStarted()
            && DesktopTools::waitFor([&] { return log.contains(EngineRunning); }, 20000);
    }

    static bool stopProgram(QProcess &program)
    {
        ::kill(pid_t(program.processId()), SIGTERM);
        return DesktopTools::waitFor([&] { return program.state() == QProcess::NotRunning; }, 10000)
            && program.exitStatus() == QProcess::NormalExit && program.exitCode() == 0;
    }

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
        QByteArray log;
        {
            QProcess program;
            QVERIFY2(startProgram(program, log), log.constData());

            // A second start hands over to the running program and ends at once.
            QProcess second;
            second.start(QStringLiteral(TALLOWFEN_EXECUTABLE), {});
            QVERIFY(second.waitForFinished(10000));
            QCOMPARE(second.exitCode(), 0);
            QCOMPARE(program.state(), QProcess::Running);

            TargetWindow target;
            QVERIFY2(target.start(), qPrintable(target.error()));
            QVERIFY2(expandsDemoShortcut(target), qPrintable(target.lineText()));
            QVERIFY(!target.lineText().contains(";gm"));

            QVERIFY(DesktopTools::writeClipboard("Copied for the history").ok());
            QVERIFY2(DesktopTools::waitFor(
                         [] { return ClipHistory::textsOnDisk().contains("Copied for the history"); }),
                qPrintable(ClipHistory::textsOnDisk().join('|')));
            QVERIFY2(stopProgram(program), log.constData());
        }

        QByteArray secondLog;
        QProcess program;
        QVERIFY2(startProgram(program, secondLog), secondLog.constData());
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY2(expandsDemoShortcut(target), qPrintable(target.lineText()));
        QVERIFY(ClipHistory::textsOnDisk().contains("Copied for the history"));
        QVERIFY2(stopProgram(program), secondLog.constData());
    }
};

TALLOWFEN_E2E_MAIN(ApplicationE2ETest)
#include "tst_application_e2e.moc"
