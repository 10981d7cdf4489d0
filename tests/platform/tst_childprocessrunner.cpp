/*
 * Checks ChildProcessRunner. start takes a ProcessRequest of program, arguments and a limit in
 * milliseconds, together with a context object and a callback. The ProcessOutcome reaches the
 * callback later, through the event loop. /bin/sh scripts produce each case: an exit, a crash, a
 * hang and a missing program. One runner object serves all the tests.
 */
#include "TestMain.h"
#include "platform/linux/ChildProcessRunner.h"

#include <QTemporaryDir>
#include <optional>

// Child processes run by the Linux process runner: /bin/sh stands in for a
// desktop tool.
class ChildProcessRunnerTest : public QObject
{
    Q_OBJECT

    ChildProcessRunner m_runner;

    static ProcessRequest shell(const QString &script, const QStringList &arguments = {}, int timeoutMs = 0)
    {
        // With sh -c the word after the script becomes $0, so the extra arguments become $1, $2
        // and so on. For example, shell(s, { go, pidFile }) makes $1 the go path.
        return { "/bin/sh", QStringList { "-c", script, "sh" } + arguments, timeoutMs };
    }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        // A missing file gives an empty array instead of an error, so callers can poll until it
        // appears.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void theOutcomeArrivesOnTheEventLoop_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("timeoutMs");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("output");
        // Rows: exit code 3 with its output captured; a shell that sends SEGV to itself ($$ is its
        // own pid); a sleep cut off after 200 ms; and a program path that does not exist. Only the
        // exit row expects a non-zero exitCode.
        QTest::newRow("an exit") << "/bin/sh"
                                 << "printf 'out\\n'; exit 3" << 0 << int(ProcessOutcome::Status::Exited) << 3
                                 << QByteArray("out\n");
        QTest::newRow("a crash") << "/bin/sh"
                                 << "kill -SEGV $$" << 0 << int(ProcessOutcome::Status::Crashed) << 0
                                 << QByteArray();
        QTest::newRow("a hang past its limit")
            << "/bin/sh"
            << "exec sleep 60" << 200 << int(ProcessOutcome::Status::TimedOut) << 0 << QByteArray();
        QTest::newRow("no such program")
            << "/nonexistent/tool"
            << "" << 0 << int(ProcessOutcome::Status::FailedToStart) << 0 << QByteArray();
    }

    void theOutcomeArrivesOnTheEventLoop()
    {
        QFETCH(QString, program);
        QFETCH(QString, script);
        QFETCH(int, timeoutMs);
        QFETCH(int, status);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, output);
        QObject context;
        std::optional<ProcessOutcome> outcome;
        // This request has no $0 word, so the script sees the arguments as given.
        m_runner.start({ program, { "-c", script }, timeoutMs }, &context,
            [&](const ProcessOutcome &ended) { outcome = ended; });
        // Never inside start(), not even for a tool that is not there.
        QVERIFY(!outcome);
        QTRY_VERIFY(outcome);
        QCOMPARE(int(outcome->status), status);
        QCOMPARE(outcome->exitCode, exitCode);
        QCOMPARE(outcome->output, output);
        // Every row expects succeeded() to be false, even a clean exit with code 3.
        QCOMPARE(outcome->succeeded(), false);
        // The error text must be empty exactly when the process exited normally, and set for a
        // crash, a timeout or a failure to start.
        QCOMPARE(outcome->error.isEmpty(), outcome->status == ProcessOutcome::Status::Exited);
    }

    void findsToolsOnThePath()
    {
        QCOMPARE(m_runner.findExecutable("sh"), QString("/usr/bin/sh"));
        QVERIFY(m_runner.findExecutable("no-such-tool-here").isEmpty());
    }

    // The tool runs on after its context went: nothing kills it halfway, and nothing hears its end.
    void aToolOutlivesItsContext()
    {
        QTemporaryDir dir;
        const QString go = dir.filePath("go");
        const QString pidFile = dir.filePath("pid");
        bool heard = false;
        {
            // The context is destroyed at the end of this block, while the script is still waiting
            // for the go file.
            QObject context;
            // The script loops until the go file exists and then writes its pid, so the test
            // controls when it ends.
            m_runner.start(
                shell("while [ ! -e \"$1\" ]; do sleep 0.01; done; echo $$ > \"$2\"", { go, pidFile }),
                &context, [&](const ProcessOutcome &) { heard = true; });
        }
        QVERIFY(QFile(go).open(QIODevice::WriteOnly));
        QByteArray pid;
        // The assignment inside the check keeps the pid once the file has content.
        QTRY_VERIFY(!(pid = contents(pidFile).trimmed()).isEmpty());
        // The tool's end is taken in, and would be reported, on the event loop at once.
        QTRY_VERIFY(!QFile::exists("/proc/" + pid));
        // The callback must stay silent because its context was gone before the tool ended.
        QVERIFY(!heard);
    }
};

TALLOWFEN_TEST_MAIN(ChildProcessRunnerTest)
#include "tst_childprocessrunner.moc"
