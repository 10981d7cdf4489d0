/*
 * Checks MTimer's one-letter time codes and its date shifts against a fake clock, under a fixed
 * time zone and locale set through the environment before Qt reads them. init installs a clock at
 * 2026-03-14 09:26:53, a winter instant with offset +0100. Table rows install their own instant
 * before building a timer, because a timer takes its instant once, when it is built. Shifts then
 * add up on that stored instant, and the codes follow it.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "engine/MTimer.h"
#include "platform/fake/FakeClock.h"

#include <limits>

// A fixed zone (Central European, with summer time) and locale, set before
// Qt reads them.
static const bool zoneAndLocaleSet
    = (qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3"), qputenv("LC_ALL", "en_US.UTF-8"), true);

class MTimerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Builds a local time in the zone set above. The default time matches the clock from init, so
    // a date-only call such as local(2026, 3, 15) is that same time one day later.
    static QDateTime local(int y, int mo, int d, int h = 9, int mi = 26, int s = 53)
    {
        return QDateTime(QDate(y, mo, d), QTime(h, mi, s));
    }

private slots:
    // Fresh fakes for each test, then the clock, so every test starts from the same instant.
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        FakeClock::install(local(2026, 3, 14));
    }

    void cleanup() { m_fakes.reset(); }

    // Winter and summer rows differ only in offset (+0100/+0200) and zone name (CET/CEST). Year
    // 987 is padded to four digits. A letter with no code, such as y or q, comes back unchanged.
    void codes_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QChar>("code");
        QTest::addColumn<QString>("text");
        const QDateTime winter = local(2026, 3, 14);
        const QDateTime summer = local(2026, 7, 4, 23, 5, 7);
        QTest::newRow("year") << winter << QChar('Y') << "2026";
        QTest::newRow("early year keeps four digits") << local(987, 6, 1) << QChar('Y') << "0987";
        QTest::newRow("month") << winter << QChar('m') << "03";
        QTest::newRow("day") << winter << QChar('d') << "14";
        QTest::newRow("hour") << summer << QChar('H') << "23";
        QTest::newRow("minute") << summer << QChar('M') << "05";
        QTest::newRow("second") << summer << QChar('S') << "07";
        QTest::newRow("winter offset") << winter << QChar('z') << "+0100";
        QTest::newRow("summer offset") << summer << QChar('z') << "+0200";
        QTest::newRow("winter zone") << winter << QChar('Z') << "CET";
        QTest::newRow("summer zone") << summer << QChar('Z') << "CEST";
        QTest::newRow("month name") << winter << QChar('N') << "March";
        QTest::newRow("short month name") << winter << QChar('n') << "Mar";
        QTest::newRow("no code for y") << winter << QChar('y') << "y";
        QTest::newRow("no code for q") << winter << QChar('q') << "q";
    }

    // The clock is installed before MTimer() is built, since the timer reads the clock at
    // construction.
    void codes()
    {
        QFETCH(QDateTime, now);
        QFETCH(QChar, code);
        FakeClock::install(now);
        QTEST(MTimer().replaceTimeCode(code), "text");
    }

    // Trace: the first timer reads 53 seconds; after the clock advances 5 seconds it still answers
    // 53, while a new timer reads 58.
    void oneInstantPerBuild()
    {
        auto *clock = FakeClock::install(local(2026, 3, 14, 9, 26, 53));
        MTimer timer;
        const QString first = timer.replaceTimeCode('S');
        clock->advance(5);
        QCOMPARE(timer.replaceTimeCode('S'), first);
        QCOMPARE(MTimer().replaceTimeCode('S'), QString("58"));
    }

    // Month and year shifts clamp to the month's last day: January 31 plus one month is February
    // 28 in 2026 and February 29 in 2024. Summer time starts on 2026-03-29, a 23-hour day. One day
    // keeps 09:26:53, but 24 hours lands at 10:26:53. Amounts that overflow, or that reach past an
    // int or the calendar, leave the time unchanged. Y and y both shift years.
    void shifts_data()
    {
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        constexpr qint64 min = std::numeric_limits<qint64>::min();
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QChar>("unit");
        QTest::addColumn<QDateTime>("shifted");
        const QDateTime now = local(2026, 3, 14);
        QTest::newRow("one day") << now << qint64(1) << QChar('d') << local(2026, 3, 15);
        QTest::newRow("minus two hours") << now << qint64(-2) << QChar('H') << local(2026, 3, 14, 7);
        QTest::newRow("amount zero") << now << qint64(0) << QChar('H') << now;
        QTest::newRow("ninety minutes") << now << qint64(90) << QChar('M') << local(2026, 3, 14, 10, 56);
        QTest::newRow("seconds") << now << qint64(-53) << QChar('S') << local(2026, 3, 14, 9, 26, 0);
        QTest::newRow("year") << now << qint64(2) << QChar('Y') << local(2028, 3, 14);
        QTest::newRow("lower-case year") << now << qint64(-1) << QChar('y') << local(2025, 3, 14);
        QTest::newRow("unknown unit") << now << qint64(5) << QChar('x') << now;
        QTest::newRow("month from January 31")
            << local(2026, 1, 31) << qint64(1) << QChar('m') << local(2026, 2, 28);
        QTest::newRow("month into leap February")
            << local(2024, 1, 31) << qint64(1) << QChar('m') << local(2024, 2, 29);
        QTest::newRow("month back from March 31")
            << local(2026, 3, 31) << qint64(-1) << QChar('m') << local(2026, 2, 28);
        QTest::newRow("year from February 29")
            << local(2024, 2, 29) << qint64(1) << QChar('Y') << local(2025, 2, 28);
        QTest::newRow("day across summer time keeps the clock")
            << local(2026, 3, 28) << qint64(1) << QChar('d') << local(2026, 3, 29);
        QTest::newRow("24 hours across summer time")
            << local(2026, 3, 28) << qint64(24) << QChar('H') << local(2026, 3, 29, 10);
        QTest::newRow("overflowing days") << now << max << QChar('d') << now;
        QTest::newRow("overflowing hours") << now << min << QChar('H') << now;
        QTest::newRow("overflowing seconds") << now << max << QChar('S') << now;
        QTest::newRow("years beyond an int") << now << qint64(3'000'000'000) << QChar('Y') << now;
        QTest::newRow("months beyond an int") << now << qint64(-3'000'000'000) << QChar('m') << now;
        QTest::newRow("years beyond the calendar") << now << qint64(900'000'000) << QChar('y') << now;
    }

    // Compares the timer's stored instant after a single shift.
    void shifts()
    {
        QFETCH(QDateTime, now);
        QFETCH(qint64, amount);
        QFETCH(QChar, unit);
        FakeClock::install(now);
        MTimer timer;
        timer.shiftDateOn(amount, unit);
        QTEST(timer.curentTime(), "shifted");
    }

    // Uses the clock from init. Trace: 14 plus 1 day reads 15; plus 20 more days is March 35, that
    // is April 4, so N gives April. A new timer reads 14 again, since the shifts stay in the timer
    // that made them.
    void shiftsAddUpAndCodesFollowThem()
    {
        MTimer timer;
        QCOMPARE(timer.replaceTimeCode('d'), QString("14"));
        timer.shiftDateOn(1, 'd');
        QCOMPARE(timer.replaceTimeCode('d'), QString("15"));
        timer.shiftDateOn(20, 'd');
        QCOMPARE(timer.replaceTimeCode('N'), QString("April"));
        QCOMPARE(MTimer().replaceTimeCode('d'), QString("14"));
    }
};

TALLOWFEN_TEST_MAIN(MTimerTest)
#include "tst_mtimer.moc"
