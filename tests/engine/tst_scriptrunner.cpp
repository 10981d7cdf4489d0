/*
 * Runs scripts through ScriptRunner::run, which hands an Outcome to a callback: an optional output
 * string and a refusal text. The tests cover how output is decoded and when it is withheld,
 * refusals for unsupported languages and missing interpreters, logging of standard error, killing
 * a script and the processes it started once the time limit passes, and scripts running side by
 * side. runAndWait blocks on the callback for most cases, and processEnded reads procfs to see
 * whether a process is still alive.
 */
#include "TestMain.h"
#include "engine/ScriptRunner.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// Result of one run as seen by the test.
struct Answer
{
    // Tells a callback that never fired apart from one that delivered an empty outcome.
    bool arrived = false;
    ScriptRunner::Outcome outcome;
};

// Runs the script and waits for its answer.
Answer runAndWait(const QString &language, const QString &script)
{
    // Held by a shared pointer so the callback still has valid storage if it fires after a
    // timed-out wait has returned.
    auto answer = std::make_shared<Answer>();
    ScriptRunner::run(
        language, script, QStringLiteral("test script"), [answer](const ScriptRunner::Outcome &outcome) {
            answer->arrived = true;
            answer->outcome = outcome;
        });
    (void)QTest::qWaitFor([&] { return answer->arrived; }, 20'000); // the caller checks arrived
    return *answer;
}

// Whether the process has ended (a zombie that nobody reaps counts as ended).
bool processEnded(qint64 pid)
{
    // A process whose /proc entry cannot be opened no longer exists and counts as ended.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    // The state letter sits two characters after the last ')', because the command name in
    // parentheses may itself hold spaces or ')'; for "123 (sleep) Z 1 ..." this picks "Z".
    return line.mid(line.lastIndexOf(')') + 2, 1) == "Z";
}

} // namespace

class ScriptRunnerTest : public QObject
{
    Q_OBJECT

private slots:
    void output_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("script");
        // nullopt marks a run whose output is withheld, which differs from an empty string.
        QTest::addColumn<std::optional<QString>>("output");
        const auto printed = [](const char *utf8) { return std::optional(QString::fromUtf8(utf8)); };
        const std::optional<QString> nothing;
        // Output is passed on byte for byte, including the final line feed.
        QTest::newRow("Shell keeps the line feed") << "Shell"
                                                   << "echo hello" << printed("hello\n");
        QTest::newRow("Shell non-ASCII")
            << "Shell" << QString::fromUtf8("echo 'Grüße €'") << printed("Grüße €\n");
        QTest::newRow("Python") << "Python" << QString::fromUtf8("print('h\\u00e9llo', '→')")
                                << printed("héllo →\n");
        // Perl's print adds no line feed, so none is expected.
        QTest::newRow("Perl") << "Perl" << QString::fromUtf8("print \"ça va ✓\";") << printed("ça va ✓");
        QTest::newRow("Ruby non-ASCII text")
            << "Ruby" << QString::fromUtf8("puts \"naïve \" + (1 + 2).to_s") << printed("naïve 3\n");
        QTest::newRow("PHP") << "PHP" << QString::fromUtf8("<?php echo \"Ärger \" . (2 * 21);")
                             << printed("Ärger 42");
        // A nonzero exit withholds even the text printed before it.
        QTest::newRow("failing script") << "Shell"
                                        << "echo partial; exit 3" << nothing;
        QTest::newRow("failing Python") << "Python"
                                        << "raise SystemExit('broken')" << nothing;
        // A script that prints nothing also gives nullopt, not an empty string.
        QTest::newRow("prints nothing") << "Shell"
                                        << "true" << nothing;
        // The byte \377 is not valid UTF-8, so the output is withheld.
        QTest::newRow("not UTF-8") << "Shell"
                                   << "printf 'a\\377b'" << nothing;
        // cat returns at once, which shows that standard input is empty and the script does not
        // wait for input.
        QTest::newRow("standard input is empty") << "Shell"
                                                 << "cat; echo end" << printed("end\n");
    }

    void output()
    {
        QFETCH(QString, language);
        QFETCH(QString, script);
        QFETCH(std::optional<QString>, output);
        // What failing scripts log is checked on its own below.
        QLoggingCategory::setFilterRules("tallowfen.engine.warning=false");
        const Answer answer = runAndWait(language, script);
        QLoggingCategory::setFilterRules({});
        QVERIFY(answer.arrived);
        QCOMPARE(answer.outcome.output, output);
        // A run that happened, failed or not, carries no refusal.
        QCOMPARE(answer.outcome.refusal, QString());
    }

    void refused_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("named");
        QTest::newRow("AppleScript") << "AppleScript"
                                     << "AppleScript scripts cannot run on Linux";
        QTest::newRow("Swift") << "Swift"
                               << "Swift scripts cannot run on Linux";
        QTest::newRow("unknown") << "Cobol"
                                 << "unknown language \"Cobol\"";
    }

    void refused()
    {
        QFETCH(QString, language);
        QFETCH(QString, named);
        // The expected text is escaped because it contains quotes and is matched as a regular
        // expression.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(named)));
        // The script body never runs; the language alone decides the refusal.
        const Answer answer = runAndWait(language, "display dialog \"hi\"");
        QVERIFY(answer.arrived);
        QVERIFY2(answer.outcome.refusal.contains(named), qPrintable(answer.outcome.refusal));
        // The refusal names the script by the name given to run.
        QVERIFY(answer.outcome.refusal.contains("test script"));
        QCOMPARE(answer.outcome.output, std::nullopt);
    }

    void missingInterpreterIsRefused()
    {
        const QByteArray path = qgetenv("PATH");
        // With PATH pointing nowhere, no ruby interpreter can be found; PATH is restored before
        // the checks so a failure does not leave it broken.
        qputenv("PATH", "/nonexistent");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Ruby scripts need \"ruby\""));
        const Answer answer = runAndWait("Ruby", "puts 1");
        qputenv("PATH", path);
        QVERIFY(answer.outcome.refusal.contains("not installed"));
        QCOMPARE(answer.outcome.output, std::nullopt);
    }

    void answersAfterTheCallReturns()
    {
        // Shared with the answers, which may come after this test has ended.
        auto answers = std::make_shared<int>(0);
        const auto count = [answers](const ScriptRunner::Outcome &) { ++*answers; };
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("AppleScript"));
        // Even a refusal answers after run returns, so the count is still zero right after the
        // call.
        ScriptRunner::run("AppleScript", "", "s", count);
        QCOMPARE(*answers, 0);
        ScriptRunner::run("Shell", "echo x", "s", count);
        QVERIFY(QTest::qWaitFor([&] { return *answers == 2; }, 5000));
    }

    void standardErrorGoesToTheLog()
    {
        // Standard error goes to the log with the script name, and only standard output becomes
        // the output.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("test script.*wrote: something odd"));
        const Answer answer = runAndWait("Shell", "echo 'something odd' >&2; echo fine");
        QCOMPARE(answer.outcome.output, std::optional<QString>("fine\n"));
    }

    void scriptPastTheTimeLimitIsKilledWithWhatItStarted()
    {
        QTemporaryDir folder;
        const QString pidFile = folder.filePath("pid");
        bool answered = false;
        // Starts as "unset" so that a callback setting nullopt can be told apart from a callback
        // that never ran.
        std::optional<QString> output = "unset";
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("ran longer than 0.3 seconds"));
        // The shell puts a 60-second sleep in the background, writes its pid to the file and
        // waits; the last argument sets a limit of 300 ms, well before "late" could print.
        ScriptRunner::run(
            "Shell", QString("sleep 60 & echo $! > '%1'; wait; echo late").arg(pidFile), "sleeper",
            [&](const ScriptRunner::Outcome &outcome) {
                answered = true;
                output = outcome.output;
            },
            300);
        QVERIFY(QTest::qWaitFor([&] { return answered; }, 10'000));
        QCOMPARE(output, std::nullopt);
        QFile file(pidFile);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const qint64 sleeper = file.readAll().trimmed().toLongLong();
        QVERIFY(sleeper > 0);
        // The background sleep must also end, counting a zombie as ended.
        QVERIFY(QTest::qWaitFor([&] { return processEnded(sleeper); }, 5000));
    }

    void runsSideBySide()
    {
        // A slow script does not hold up one started after it.
        bool slowDone = false;
        // This three-second script is started first but is not waited for here.
        ScriptRunner::run(
            "Shell", "sleep 3; echo slow", "slow", [&](const ScriptRunner::Outcome &) { slowDone = true; });
        const Answer quick = runAndWait("Shell", "echo quick");
        QCOMPARE(quick.outcome.output, std::optional<QString>("quick\n"));
        // The quick script answered while the slow one was still running.
        QVERIFY(!slowDone);
        QVERIFY(QTest::qWaitFor([&] { return slowDone; }, 10'000));
    }
};

TALLOWFEN_TEST_MAIN(ScriptRunnerTest)
#include "tst_scriptrunner.moc"
