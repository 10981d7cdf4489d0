/*
 * Checks Result, which holds either a value or a failure with an ErrorKind and text. A value makes
 * a success with empty error text. A failure made from a kind and text keeps both unchanged when
 * it is passed on as the failure of Results of other value types. A failure made from text alone
 * gets the General kind.
 */
#include "TestMain.h"
#include "foundation/Result.h"

class ResultTest : public QObject
{
    Q_OBJECT

private slots:
    void valueIsNoFailure()
    {
        const Result<int> result(7);
        QVERIFY(result.ok());
        QCOMPARE(*result, 7);
        QCOMPARE(result.error(), QString());
        // A default-made Result<void> counts as success, so a step with no value needs no explicit
        // value to be ok.
        QVERIFY(Result<void>().ok());
    }

    void failureKeepsItsKind_data()
    {
        QTest::addColumn<ErrorKind>("kind");
        QTest::newRow("general") << ErrorKind::General;
        QTest::newRow("network") << ErrorKind::Network;
        QTest::newRow("authorisation") << ErrorKind::Authorisation;
        QTest::newRow("server") << ErrorKind::Server;
        QTest::newRow("local I/O") << ErrorKind::LocalIO;
        QTest::newRow("retryable") << ErrorKind::Retryable;
    }

    // A failure passed on through steps of other value types keeps its kind and text.
    void failureKeepsItsKind()
    {
        QFETCH(ErrorKind, kind);
        const auto upload = Result<QByteArray>::failure(kind, QStringLiteral("upload failed"));
        // failure(upload) takes its kind and text from another Result, whatever that Result's
        // value type is.
        const auto backup = Result<void>::failure(upload);
        const auto report = Result<QString>::failure(backup);
        QVERIFY(!upload.ok() && !backup.ok() && !report.ok());
        QCOMPARE(report.errorKind(), kind);
        QCOMPARE(report.error(), QStringLiteral("upload failed"));
    }

    void failureByTextAloneIsGeneral()
    {
        const auto result = Result<int>::failure(QStringLiteral("no"));
        QVERIFY(!result.ok());
        QCOMPARE(result.errorKind(), ErrorKind::General);
        QCOMPARE(result.error(), QStringLiteral("no"));
    }
};

TALLOWFEN_TEST_MAIN(ResultTest)
#include "tst_result.moc"
