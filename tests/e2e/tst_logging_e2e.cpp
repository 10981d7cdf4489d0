#include "ClipHistory.h"
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "ui/shell/ZimroAppDelegate.h"

#include <QProcess>
#include <functional>

namespace {

// Each line of the log starts with its level: "debug", "info", "warning", "critical" or "fatal".
QProcessEnvironment leveledEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_LOGGING_RULES"));
    environment.insert(
        QStringLiteral("QT_MESSAGE_PATTERN"), QStringLiteral("%{type} %{category}: %{message}"));
    return environment;
}

QStringList linesOf(const QByteArray &log)
{
    return QString::fromUtf8(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

// What the real program writes to its error output, as a user starting it from a terminal sees it.
class LoggingE2ETest : public QObject
{
    Q_OBJECT

    // Starts the program with the arguments, waits until it is ready (by what it logged so far), makes a
    // clip and expands a shortcut with it, quits it as the session does and returns what it logged.
    static QStringList logOfADay(
        const QStringList &arguments, const std::function<bool(const QByteArray &)> &ready)
    {
        QProcess program;
        program.setProcessEnvironment(leveledEnvironment());
        program.setStandardOutputFile(QProcess::nullDevice());
        QByteArray log;
        QObject::connect(&program, &QProcess::readyReadStandardError, &program,
            [&] { log += program.readAllStandardError(); });
        program.start(QStringLiteral(TALLOWFEN_EXECUTABLE), arguments);
        if (!DesktopTools::waitFor([&] { return ready(log); }))
            return { "the program did not start" };
        const QByteArray clip = "copied " + arguments.join(' ').toUtf8();
        TargetWindow target;
        if (!DesktopTools::writeClipboard(clip).ok()
            || !DesktopTools::waitFor([&] { return ClipHistory::newestTextOnDisk() == clip; })
            || !target.start() || !DesktopTools::xdotool({ "type", "--delay", "40", ";gm " }).ok()
            || !DesktopTools::waitFor([&] { return target.lineText().startsWith("Good morning!"); }))
            return { "the day did not go as planned" };
        program.terminate();
        if (!program.waitForFinished(10000) || program.exitCode() != 0)
            return { "the program did not quit" };
        log += program.readAllStandardError();
        return linesOf(log);
    }

    static QProcess::ProcessState run(QProcess &program, const QStringList &arguments)
    {
        QProcessEnvironment environment = leveledEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(TALLOWFEN_EXECUTABLE), arguments);
        program.waitForFinished(10000);
        return program.state();
    }

private slots:
    // The registry read here goes before the notification centre it observes.
    void cleanupTestCase() { StorageRegistry::resetForTesting(); }

    void helpAndVersionNeedNoDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("answer");
        QTest::newRow("help") << "--help"
                              << "Usage: tallowfen [options] url";
        QTest::newRow("version") << "--version"
                                 << "Tallowfen ";
    }

    void helpAndVersionNeedNoDisplay()
    {
        QFETCH(QString, option);
        QFETCH(QString, answer);
        QProcess program;
        QCOMPARE(run(program, { option }), QProcess::NotRunning);
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY2(program.readAllStandardOutput().startsWith(answer.toUtf8()),
            qPrintable(program.readAllStandardError()));
    }

    // A start, a copy, an expansion and a quit log warnings and errors only; --verbose tells all.
    void aDayLogsOnlyWhatNeedsAttention()
    {
        // The demo shortcuts of a first start are written once the engine listens.
        const QStringList quiet
            = logOfADay({}, [](const QByteArray &) { return QFile::exists(Path::shortcutPath()); });
        for (const QString &line : quiet)
            QVERIFY2(
                line.startsWith("warning ") || line.startsWith("critical "), qPrintable(quiet.join('\n')));

        const QByteArray running = QByteArray("info tallowfen.ui: ") + ZimroAppDelegate::EngineRunningLog;
        const QStringList verbose
            = logOfADay({ "--verbose" }, [&](const QByteArray &log) { return log.contains(running); });
        QVERIFY2(verbose.contains(QString::fromUtf8(running)), qPrintable(verbose.join('\n')));
    }
};

TALLOWFEN_E2E_MAIN(LoggingE2ETest)
#include "tst_logging_e2e.moc"
