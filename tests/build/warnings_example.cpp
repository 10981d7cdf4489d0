// A test object run by tst_testmain: each function emits one kind of warning,
// and the test reads which of them TALLOWFEN_TEST_MAIN lets pass.
#include "TestMain.h"

class WarningsExample : public QObject
{
    Q_OBJECT

private slots:
    void unexpectedWarning() { qWarning("something went wrong"); }

    void expectedWarning()
    {
        QTest::ignoreMessage(QtWarningMsg, "something went wrong");
        qWarning("something went wrong");
    }

    void warningInOneRow_data()
    {
        QTest::addColumn<bool>("warns");
        QTest::newRow("quiet") << false;
        QTest::newRow("warns") << true;
        QTest::newRow("quiet again") << false;
    }

    void warningInOneRow()
    {
        QFETCH(bool, warns);
        if (warns)
            qWarning("row went wrong");
    }

    void headlessPlatformNote() { qWarning("This plugin does not support raise()"); }

    void debugOutput() { qDebug("only a note"); }
};

TALLOWFEN_TEST_MAIN(WarningsExample)
#include "warnings_example.moc"
