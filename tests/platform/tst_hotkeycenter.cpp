/*
 * Checks the HotKeyCenter bookkeeping through FakeHotKeyCenter. install puts a fresh fake in place
 * before each test, and Platform::resetForTesting removes it afterwards. registerHotKey returns an
 * outcome and an id; press acts out a key combination; grabbed lists what is held. Callbacks run
 * later, from the event loop.
 */
#include "TestMain.h"
#include "platform/fake/FakeHotKeyCenter.h"

using namespace MacKeys;

// The bookkeeping every hot-key implementation shares, driven through the fake.
class HotKeyCenterTest : public QObject
{
    Q_OBJECT

private:
    FakeHotKeyCenter *m_center = nullptr;

private slots:
    void init() { m_center = FakeHotKeyCenter::install(); }
    void cleanup() { Platform::resetForTesting(); }

    void pressCallsBackLaterFromTheEventLoop()
    {
        int calls = 0;
        // The modifiers are or-ed together into one Flags value.
        const auto registration = m_center->registerHotKey(A, Command | Option, [&] { ++calls; });
        QVERIFY(registration.registered());
        QVERIFY(registration.id != 0);

        m_center->press(A, Command | Option);
        // Right after press the count is still 0. The callback waits for the event loop, and
        // QTRY_COMPARE then spins it.
        QCOMPARE(calls, 0);
        QTRY_COMPARE(calls, 1);
        // A different modifier set or a different key must not fire. qWait gives any wrongly
        // queued callback time to run before the count is checked.
        m_center->press(A, Command);
        m_center->press(C, Command | Option);
        QTest::qWait(20);
        QCOMPARE(calls, 1);
    }

    void sameCombinationIsRefusedWhateverOtherFlagBits()
    {
        // Extra bits beyond the modifiers, here 0x100, must not make the same key and modifiers
        // count as a new combination. So the second attempt is refused with id 0, and grabbed
        // still holds one entry.
        const Flags recorded = Command | Option | 0x100; // a recorded event keeps device bits
        QVERIFY(m_center->registerHotKey(W, Command | Option, [] {}).registered());
        const auto second = m_center->registerHotKey(W, recorded, [] {});
        QCOMPARE(second.outcome, HotKeyCenter::Outcome::AlreadyRegistered);
        QCOMPARE(second.id, HotKeyCenter::Id(0));
        QCOMPARE(m_center->grabbed().size(), 1);
        // Adding Shift makes it a different combination, which is accepted.
        QVERIFY(m_center->registerHotKey(W, Command | Option | Shift, [] {}).registered());
    }

    void combinationHeldByAnotherProgramIsRefused()
    {
        // Marks the combination as already grabbed elsewhere, before this program asks for it.
        m_center->takeByAnotherProgram(X, Command | Option);
        const auto registration = m_center->registerHotKey(X, Command | Option, [] {});
        QCOMPARE(registration.outcome, HotKeyCenter::Outcome::TakenByAnotherProgram);
        QVERIFY(!registration.registered());
        QVERIFY(!m_center->isRegistered(X, Command | Option));
    }

    void unregisteredKeyIsFreeAndQuietEvenForAPressAlreadySeen()
    {
        int calls = 0;
        const auto registration = m_center->registerHotKey(Space, Command | Option, [&] { ++calls; });
        // The press is queued before the unregister. The callback must still never run once the
        // key is given up.
        m_center->press(Space, Command | Option);
        m_center->unregisterHotKey(registration.id);
        QTest::qWait(20);
        QCOMPARE(calls, 0);
        QVERIFY(m_center->grabbed().isEmpty());
        QVERIFY(m_center->registerHotKey(Space, Command | Option, [&] { ++calls; }).registered());
        // The old id no longer refers to anything, so it cannot remove the new registration of the
        // same keys.
        m_center->unregisterHotKey(registration.id); // an id given up before changes nothing
        QVERIFY(m_center->isRegistered(Space, Command | Option));
    }
};

TALLOWFEN_TEST_MAIN(HotKeyCenterTest)
#include "tst_hotkeycenter.moc"
