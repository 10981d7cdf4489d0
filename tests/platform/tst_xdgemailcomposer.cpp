#include "AppFakes.h"
#include "TestMain.h"
#include "platform/fake/FakeProcessRunner.h"
#include "platform/fake/FakeWorkspace.h"
#include "platform/linux/ChildProcessRunner.h"
#include "platform/linux/XdgEmailComposer.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <optional>
#include <signal.h>

// Registered so QTest data columns can hold these types.
Q_DECLARE_METATYPE(ProcessOutcome)
Q_DECLARE_METATYPE(MailComposer::Result)

// The message handed to the mail program through xdg-email: a recording
// stand-in of xdg-email first on PATH, or the fake process runner.
class XdgEmailComposerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    QTemporaryDir m_bin;
    // PATH as it was before initTestCase, put back in cleanupTestCase.
    QByteArray m_path;
    // Empty until the composer calls back, which lets a test tell "not answered yet" from any
    // result.
    std::optional<MailComposer::Result> m_result;

    static MailMessage message(const QString &attachment = {})
    {
        // The subject has a slash, and the body has &, ?, %, a non-ASCII letter and a newline, so
        // any escaping in the arguments or the mailto: URL shows up.
        return { "support@example.com", "Bug Report/Suggestions", "A & B? 100% café\nsecond line",
            attachment };
    }

    // An xdg-email that writes each argument it gets, NUL-ended, and its pid, then runs the script's end.
    bool writeStandIn(const QByteArray &end)
    {
        QFile script(m_bin.filePath("xdg-email"));
        // $$ is the script's own pid, and with "exec sleep" the sleep keeps that pid, so the hang
        // test can check that this process is gone. printf '%s\0' ends each argument with NUL,
        // which keeps arguments holding spaces or newlines apart.
        const QByteArray text = "#!/bin/sh\necho $$ > '" + m_bin.filePath("pid").toUtf8()
            + "'\nprintf '%s\\0' \"$@\" > '" + m_bin.filePath("arguments").toUtf8() + "'\n" + end + "\n";
        // True only if the file opens, is written in full and becomes executable by its owner.
        return script.open(QIODevice::WriteOnly) && script.write(text) == text.size()
            && script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QStringList recordedArguments() const
    {
        QFile file(m_bin.filePath("arguments"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList arguments;
        // Splitting "a\0b\0" at NUL gives a, b and an empty last piece, which is then dropped.
        for (const QByteArray &argument : file.readAll().split('\0'))
            arguments << QString::fromUtf8(argument);
        arguments.removeLast(); // after the last NUL
        return arguments;
    }

    MailComposer::Done recorder()
    {
        // Stores the composer's answer in m_result for the test to check.
        return [this](MailComposer::Result result) { m_result = result; };
    }

private slots:
    void initTestCase()
    {
        m_path = qgetenv("PATH");
        qputenv("PATH", m_bin.path().toUtf8() + ':' + m_path);
    }
    void cleanupTestCase() { qputenv("PATH", m_path); }

    void init()
    {
        // Fresh fakes for each test; the real-runner tests then replace the fake process runner.
        m_fakes = std::make_unique<AppFakes>();
        m_result.reset();
    }
    void cleanup() { m_fakes.reset(); }

    void theMailProgramGetsTheMessageAsItIs_data()
    {
        QTest::addColumn<QString>("attachment");
        QTest::newRow("without an attachment") << QString();
        QTest::newRow("with a crash report") << "/tmp/crash report é.log";
    }

    void theMailProgramGetsTheMessageAsItIs()
    {
        QFETCH(QString, attachment);
        Platform::install<ProcessRunner>(std::make_unique<ChildProcessRunner>());
        QVERIFY(writeStandIn("exit 0"));
        QObject context;
        XdgEmailComposer().compose(message(attachment), &context, recorder());
        QVERIFY(!m_result); // answered later, on the event loop
        // Spins the event loop until the callback has run.
        QTRY_VERIFY(m_result);
        QCOMPARE(*m_result, MailComposer::Result::Ready);
        // The options come first, then --attach when there is an attachment, and the address last.
        QStringList expected { "--utf8", "--subject", "Bug Report/Suggestions", "--body",
            "A & B? 100% café\nsecond line" };
        if (!attachment.isEmpty())
            expected << "--attach" << attachment;
        expected << "support@example.com";
        QCOMPARE(recordedArguments(), expected);
    }

    void aMailProgramThatHangsIsKilledAtTheLimit()
    {
        Platform::install<ProcessRunner>(std::make_unique<ChildProcessRunner>());
        QVERIFY(writeStandIn("exec sleep 60"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^xdg-email did not hand the message over: .*killed"));
        QObject context;
        XdgEmailComposer(300).compose(message(), &context, recorder());
        QTRY_VERIFY_WITH_TIMEOUT(m_result, 20000);
        QCOMPARE(*m_result, MailComposer::Result::Failed);
        QFile pidFile(m_bin.filePath("pid"));
        QVERIFY(pidFile.open(QIODevice::ReadOnly));
        const pid_t pid = pid_t(pidFile.readAll().trimmed().toLongLong());
        QVERIFY(pid > 0);
        // kill with signal 0 only checks whether a process can be signalled; -1 shows that none
        // with that pid can be.
        QCOMPARE(::kill(pid, 0), -1);
    }

    void howTheToolEndsDecidesTheResult_data()
    {
        QTest::addColumn<ProcessOutcome>("outcome");
        QTest::addColumn<MailComposer::Result>("result");
        ProcessOutcome exited;
        // A default ProcessOutcome must be a normal exit with code 0, since this row expects
        // Ready.
        QTest::newRow("exit 0") << exited << MailComposer::Result::Ready;
        exited.exitCode = 1;
        QTest::newRow("exit 1") << exited << MailComposer::Result::Failed;
        ProcessOutcome timedOut;
        timedOut.status = ProcessOutcome::Status::TimedOut;
        QTest::newRow("past the limit") << timedOut << MailComposer::Result::Failed;
        ProcessOutcome crashed;
        crashed.status = ProcessOutcome::Status::Crashed;
        QTest::newRow("a crash") << crashed << MailComposer::Result::Failed;
    }

    void howTheToolEndsDecidesTheResult()
    {
        QFETCH(ProcessOutcome, outcome);
        QFETCH(MailComposer::Result, result);
        // Only a failure logs the warning, so only failing rows tell QTest to expect it.
        if (result == MailComposer::Result::Failed)
            QTest::ignoreMessage(
                QtWarningMsg, QRegularExpression("^xdg-email did not hand the message over: "));
        QObject context;
        XdgEmailComposer().compose(message(), &context, recorder());
        // The fake records the launch instead of running it: one start, of /usr/bin/xdg-email,
        // with the composer's default limit.
        QCOMPARE(m_fakes->processes->started().size(), 1);
        QCOMPARE(m_fakes->processes->started().first().program, QString("/usr/bin/xdg-email"));
        QCOMPARE(m_fakes->processes->started().first().timeoutMs, XdgEmailComposer::TimeLimitMs);
        // finish delivers the outcome at once, so m_result is already set on the next line.
        QVERIFY(m_fakes->processes->finish(outcome));
        QCOMPARE(m_result, std::optional(result));
    }

    void withoutXdgEmailTheMailtoAddressOpens_data()
    {
        QTest::addColumn<QString>("attachment");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<MailComposer::Result>("result");
        QTest::newRow("no attachment") << QString() << true << MailComposer::Result::Ready;
        QTest::newRow("an attachment left to the user")
            << "/tmp/crash.log" << true << MailComposer::Result::ReadyWithoutAttachment;
        QTest::newRow("nothing opens it") << QString() << false << MailComposer::Result::Failed;
    }

    void withoutXdgEmailTheMailtoAddressOpens()
    {
        QFETCH(QString, attachment);
        QFETCH(bool, opens);
        QFETCH(MailComposer::Result, result);
        // With xdg-email reported missing, no process starts and the composer falls back to a
        // mailto: URL.
        m_fakes->processes->setMissing("xdg-email");
        m_fakes->workspace->setOpensUrls(opens);
        if (!opens)
            QTest::ignoreMessage(QtWarningMsg, "No program opened the mailto: address of the message");
        QObject context;
        XdgEmailComposer().compose(message(attachment), &context, recorder());
        QVERIFY(!m_result);
        QTRY_COMPARE(m_result, std::optional(result));
        QVERIFY(m_fakes->processes->started().isEmpty());
        QCOMPARE(m_fakes->workspace->openedUrls().size(), 1);
        // A space becomes %20, & becomes %26, ? %3F, / %2F, % %25, é its UTF-8 bytes %C3%A9, and
        // the newline %0A. The attachment never appears in the URL, which is why a message with
        // one gives ReadyWithoutAttachment.
        QCOMPARE(m_fakes->workspace->openedUrls().first().toEncoded(),
            QByteArray("mailto:support@example.com?subject=Bug%20Report%2FSuggestions"
                       "&body=A%20%26%20B%3F%20100%25%20caf%C3%A9%0Asecond%20line"));
    }
};

TALLOWFEN_TEST_MAIN(XdgEmailComposerTest)
#include "tst_xdgemailcomposer.moc"
