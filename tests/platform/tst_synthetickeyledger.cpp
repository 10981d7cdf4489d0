#include "TestMain.h"
#include "platform/x11/SyntheticKeyLedger.h"

using namespace std::chrono_literals;

class SyntheticKeyLedgerTest : public QObject
{
    Q_OBJECT

private:
    const SyntheticKeyLedger::Clock::time_point m_start = SyntheticKeyLedger::Clock::now();

private slots:
    void fakedEventIsRecognisedOnce()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        ledger.add(22, true, m_start);
        ledger.add(22, true, m_start);
        QVERIFY(ledger.take(22, true, m_start));
        QVERIFY(ledger.take(22, true, m_start));
        QVERIFY(!ledger.take(22, true, m_start));
    }

    void pressAndReleaseAreTold()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        ledger.add(22, true, m_start);
        QVERIFY(!ledger.take(22, false, m_start));
        QVERIFY(ledger.take(22, true, m_start));
    }

    // The user's keys arrive between ours; they match nothing and take nothing.
    void userKeysInBetweenAreNotOurs()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        ledger.add(37, true, m_start);
        ledger.add(55, true, m_start);
        QVERIFY(!ledger.take(38, true, m_start));
        QVERIFY(ledger.take(37, true, m_start));
        QVERIFY(!ledger.take(38, true, m_start));
        QVERIFY(ledger.take(55, true, m_start));
    }

    // A key the user typed just before ours reaches the server, and so the monitor, first: though ours
    // has its code, it is the user's, and ours is recognised after it.
    void userKeyBeforeOursWithItsCodeIsTheUsers()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        ledger.add(22, true, m_start);
        ledger.add(28, true, m_start);
        QVERIFY(!ledger.take(28, true, m_start));
        QVERIFY(ledger.take(22, true, m_start));
        QVERIFY(ledger.take(28, true, m_start));
        QVERIFY(!ledger.take(28, true, m_start));
    }

    // The server drops the release of a key that is up already; the events after it are still ours.
    void droppedReleaseIsPassedOver()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        ledger.add(50, false, m_start);
        ledger.add(38, true, m_start);
        QVERIFY(ledger.take(38, true, m_start));
        QCOMPARE(ledger.size(), std::size_t(0));
    }

    // Without a monitor nothing comes back, so nothing is kept to match a
    // key the user types once a monitor starts.
    void nothingIsKeptWithoutListener()
    {
        SyntheticKeyLedger ledger;
        ledger.add(22, true, m_start);
        ledger.startListening();
        QVERIFY(!ledger.take(22, true, m_start));
    }

    void lastListenerLeavingForgetsAll()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        ledger.startListening();
        ledger.add(22, true, m_start);
        ledger.stopListening();
        QVERIFY(ledger.isListening());
        QCOMPARE(ledger.size(), std::size_t(1));
        ledger.stopListening();
        QVERIFY(!ledger.isListening());
        QCOMPARE(ledger.size(), std::size_t(0));
    }

    void staleEntriesDoNotMarkLaterKeys()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        ledger.add(22, true, m_start);
        ledger.add(23, true, m_start + 4s);
        QVERIFY(!ledger.take(22, true, m_start + SyntheticKeyLedger::MaxAge + 1ms));
        QVERIFY(ledger.take(23, true, m_start + SyntheticKeyLedger::MaxAge + 1ms));
    }

    void sizeIsBounded()
    {
        SyntheticKeyLedger ledger;
        ledger.startListening();
        for (std::size_t i = 0; i <= SyntheticKeyLedger::MaxEntries; ++i)
            ledger.add(std::uint8_t(10 + i % 2), true, m_start);
        QCOMPARE(ledger.size(), SyntheticKeyLedger::MaxEntries);
    }
};

TALLOWFEN_TEST_MAIN(SyntheticKeyLedgerTest)
#include "tst_synthetickeyledger.moc"
