/*
 * Starts the warnings example, built with TALLOWFEN_TEST_MAIN, once in initTestCase. It keeps that
 * program's plain-text log and exit code for the later checks. Each data row then looks for the
 * PASS or FAIL line of one example function or row. The exit code is checked last, because QTest
 * counts failed functions there.
 */
#include "TestMain.h"

#include <QProcess>

// Runs a test object built with TALLOWFEN_TEST_MAIN and reads from its log
// which functions an unexpected warning failed.
class TestMainTest : public QObject
{
    Q_OBJECT

    QString m_log;
    int m_exitCode = -1;

private slots:
    void initTestCase()
    {
        QProcess example;
        example.start(QStringLiteral(WARNINGS_EXAMPLE), {});
        // If the example does not end within sixty seconds, initTestCase fails and none of the
        // checks run.
        QVERIFY(example.waitForFinished(60000));
        m_log = QString::fromUtf8(example.readAllStandardOutput());
        m_exitCode = example.exitCode();
    }

    void eachFunctionPassesOrFails_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<bool>("passes");
        QTest::newRow("unexpected warning") << "unexpectedWarning()" << false;
        QTest::newRow("expected warning") << "expectedWarning()" << true;
        QTest::newRow("row before") << "warningInOneRow(quiet)" << true;
        QTest::newRow("row that warns") << "warningInOneRow(warns)" << false;
        QTest::newRow("row after") << "warningInOneRow(quiet again)" << true;
        QTest::newRow("headless platform note") << "headlessPlatformNote()" << true;
        QTest::newRow("debug output") << "debugOutput()" << true;
    }

    void eachFunctionPassesOrFails()
    {
        QFETCH(QString, function);
        QFETCH(bool, passes);
        // The padding matches QTest's plain-text log, where results appear as "PASS   :
        // Class::function(row)" and "FAIL!  : ...".
        const QString outcome = passes ? QStringLiteral("PASS   : ") : QStringLiteral("FAIL!  : ");
        QVERIFY2(m_log.contains(outcome + "WarningsExample::" + function), qPrintable(m_log));
    }

    // Two entries are expected to fail: unexpectedWarning() and the "warns" row of
    // warningInOneRow. So the example's exit code must be 2.
    void theFailuresAreCounted() { QCOMPARE(m_exitCode, 2); }
};

TALLOWFEN_TEST_MAIN(TestMainTest)
#include "tst_testmain.moc"
