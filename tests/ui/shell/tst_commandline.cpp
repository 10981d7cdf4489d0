/*
 * Tests CommandLine, built from an argument list whose first entry is the program, for what it
 * reports: whether parsing succeeded, with an error text exactly when it failed; the one request
 * to pass on, as one of SingleInstance's request strings; whether the status window is kept; an
 * optional help or version answer; and verbose logging. URL requests are formed from a
 * SingleInstance prefix followed by the URL, as the data rows build them.
 */
#include "TestMain.h"
#include "ui/shell/CommandLine.h"
#include "ui/shell/SingleInstance.h"

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // A bare start asks to reopen; a URL alone gives the URL request; --open-url, as a separate
    // argument or with "=", gives the open-url request; --status-window sets keepsWindow in any
    // position. The rows that fail still report the reopen request.
    void argumentsGiveTheRequestAndTheWindowChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("keepsWindow");
        QTest::addColumn<QString>("request");
        const QString reopen = SingleInstance::ReopenRequest;
        const QString url = SingleInstance::UrlRequestPrefix + "tallowfen://success";
        const QString openUrl = SingleInstance::OpenUrlRequestPrefix + "tallowfen://success";
        const QString addSelection = SingleInstance::AddSelectionRequest;
        QTest::newRow("nothing") << QStringList { "tallowfen" } << true << false << reopen;
        QTest::newRow("a URL") << QStringList { "tallowfen", "tallowfen://success" } << true << false << url;
        QTest::newRow("the window option alone")
            << QStringList { "tallowfen", "--status-window" } << true << true << reopen;
        QTest::newRow("the window option and a URL")
            << QStringList { "tallowfen", "--status-window", "tallowfen://success" } << true << true << url;
        QTest::newRow("a URL, then the window option")
            << QStringList { "tallowfen", "tallowfen://success", "--status-window" } << true << true << url;
        QTest::newRow("the URL command")
            << QStringList { "tallowfen", "--open-url", "tallowfen://success" } << true << false << openUrl;
        QTest::newRow("the URL command with =")
            << QStringList { "tallowfen", "--open-url=tallowfen://success" } << true << false << openUrl;
        QTest::newRow("a shortcut of the selection")
            << QStringList { "tallowfen", "--add-selection" } << true << false << addSelection;
        QTest::newRow("the window option and a shortcut of the selection") << QStringList { "tallowfen",
            "--add-selection", "--status-window" } << true << true << addSelection;
        // An unknown option fails parsing.
        QTest::newRow("an unknown option")
            << QStringList { "tallowfen", "--tray" } << false << false << reopen;
        // --open-url needs its value; given alone it is an error.
        QTest::newRow("the URL command without its URL")
            << QStringList { "tallowfen", "--open-url" } << false << false << reopen;
    }

    void argumentsGiveTheRequestAndTheWindowChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        QFETCH(bool, keepsWindow);
        QFETCH(QString, request);
        const CommandLine commandLine(arguments);
        QCOMPARE(commandLine.ok(), ok);
        // error() is empty exactly when ok() is true.
        QCOMPARE(commandLine.error().isEmpty(), ok);
        QCOMPARE(commandLine.keepsStatusWindow(), keepsWindow);
        QCOMPARE(commandLine.request(), request);
    }

    // --help or -h gives the usage text even beside a request, and it names the program without
    // the path it was started from. --version gives the application's name, a space, its version
    // and a newline. A plain --verbose start has no answer, written as an empty expected text.
    void helpAndVersionAnswerInsteadOfAStart_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("answer");
        QTest::newRow("help") << QStringList { "/usr/bin/tallowfen", "--help" }
                              << "Usage: tallowfen [options] url\n";
        QTest::newRow("help beside a request")
            << QStringList { "tallowfen", "--add-selection", "-h" } << "Usage: tallowfen [options] url\n";
        QTest::newRow("version") << QStringList { "tallowfen", "--version" }
                                 << QCoreApplication::applicationName() + " "
                + QCoreApplication::applicationVersion() + "\n";
        QTest::newRow("a start") << QStringList { "tallowfen", "--verbose" } << "";
    }

    void helpAndVersionAnswerInsteadOfAStart()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, answer);
        const CommandLine commandLine(arguments);
        QVERIFY(commandLine.ok());
        // An empty expected text stands for no answer at all.
        QCOMPARE(commandLine.answer().has_value(), !answer.isEmpty());
        if (commandLine.answer())
            QVERIFY2(commandLine.answer()->startsWith(answer), qPrintable(*commandLine.answer()));
        // No answer may contain the literal "<executable_name>".
        QVERIFY(!commandLine.answer() || !commandLine.answer()->contains("<executable_name>"));
    }

    // --verbose switches verbose logging on in any position, including after a URL; without it the
    // log stays quiet.
    void verboseTurnsOnTheWholeLog_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("verbose");
        QTest::newRow("by default quiet") << QStringList { "tallowfen" } << false;
        QTest::newRow("verbose") << QStringList { "tallowfen", "--verbose" } << true;
        QTest::newRow("verbose with a URL")
            << QStringList { "tallowfen", "tallowfen://a", "--verbose" } << true;
    }

    void verboseTurnsOnTheWholeLog()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, verbose);
        QCOMPARE(CommandLine(arguments).isVerbose(), verbose);
    }

    // A start asks for one thing: it cannot be told which of two was meant.
    void twoRequestsAreRefused_data()
    {
        // A URL, --open-url and --add-selection each count as a request, so any two of them, or
        // any one of them twice, fail with OneRequestError.
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("a URL and the URL command")
            << QStringList { "tallowfen", "tallowfen://a", "--open-url", "tallowfen://b" };
        QTest::newRow("a URL and a shortcut of the selection")
            << QStringList { "tallowfen", "--add-selection", "tallowfen://a" };
        QTest::newRow("two URLs") << QStringList { "tallowfen", "tallowfen://a", "tallowfen://b" };
        QTest::newRow("the URL command twice")
            << QStringList { "tallowfen", "--open-url", "tallowfen://a", "--open-url", "tallowfen://b" };
    }
    void twoRequestsAreRefused()
    {
        QFETCH(QStringList, arguments);
        const CommandLine commandLine(arguments);
        QVERIFY(!commandLine.ok());
        QCOMPARE(commandLine.error(), CommandLine::OneRequestError);
    }
};

TALLOWFEN_TEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
