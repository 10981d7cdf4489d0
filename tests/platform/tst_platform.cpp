/*
 * Checks that an installed fake replaces a platform service until resetForTesting is called. It
 * also checks that the fake alerts answer a shown alert on request, and that the app folders
 * follow the XDG variables.
 */
#include "TestMain.h"
#include "foundation/AppFolders.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"

class PlatformTest : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { Platform::resetForTesting(); }

    void fakeReplacesDefaultUntilReset()
    {
        // advance() counts in seconds, so 60 moves midnight to 00:01.
        FakeClock *fake = FakeClock::install(QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        fake->advance(60);
        QCOMPARE(Platform::get<Clock>().now(), QDateTime(QDate(2001, 1, 1), QTime(0, 1)));
        Platform::resetForTesting();
        // After the reset the real clock answers, with a year past 2020.
        QVERIFY(Platform::get<Clock>().now().date().year() > 2020);
    }

    void alertsAnswerInOrder()
    {
        FakeAlerts *alerts = FakeAlerts::install();
        int answered = -1;
        Platform::get<Alerts>().show(
            { "Error", "Disk full", { "Ok", "Retry" } }, [&](int b) { answered = b; });
        QCOMPARE(alerts->shown().size(), 1);
        QCOMPARE(alerts->shown().first().title, QString("Error"));
        QVERIFY(alerts->answer(1));
        QCOMPARE(answered, 1);
        // The only alert has already been answered, so a second answer finds nothing to answer and
        // fails.
        QVERIFY(!alerts->answer(0));
    }

    void foldersFollowXdgVariables()
    {
        QCOMPARE(AppFolders::preferences(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/tallowfen/");
        QCOMPARE(AppFolders::applicationSupport(), qEnvironmentVariable("XDG_DATA_HOME") + "/tallowfen/");
    }
};

TALLOWFEN_TEST_MAIN(PlatformTest)
#include "tst_platform.moc"
