#include "TestMain.h"
#include "ui/shell/CommandLine.h"
#include "ui/shell/SingleInstance.h"

class CommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    void argumentsGiveTheRequestAndTheWindowChoice_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("keepsWindow");
        QTest::addColumn<QString>("request");
        const QString reopen = SingleInstance::ReopenRequest;
        const QString url = SingleInstance::UrlRequestPrefix + "tallowfen://success";
        QTest::newRow("nothing") << QStringList { "tallowfen" } << true << false << reopen;
        QTest::newRow("a URL") << QStringList { "tallowfen", "tallowfen://success" } << true << false << url;
        QTest::newRow("the window option alone")
            << QStringList { "tallowfen", "--status-window" } << true << true << reopen;
        QTest::newRow("the window option and a URL")
            << QStringList { "tallowfen", "--status-window", "tallowfen://success" } << true << true << url;
        QTest::newRow("a URL, then the window option")
            << QStringList { "tallowfen", "tallowfen://success", "--status-window" } << true << true << url;
        QTest::newRow("an unknown option")
            << QStringList { "tallowfen", "--tray" } << false << false << reopen;
    }

    void argumentsGiveTheRequestAndTheWindowChoice()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, ok);
        QFETCH(bool, keepsWindow);
        QFETCH(QString, request);
        const CommandLine commandLine(arguments);
        QCOMPARE(commandLine.ok(), ok);
        QCOMPARE(commandLine.error().contains("tray"), !ok);
        QCOMPARE(commandLine.keepsStatusWindow(), keepsWindow);
        QCOMPARE(commandLine.request(), request);
    }
};

TALLOWFEN_TEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
