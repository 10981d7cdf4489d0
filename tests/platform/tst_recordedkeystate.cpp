/*
 * Checks that RecordedKeyState, built on an xkb keymap compiled once in initTestCase, gives the
 * modifier state that applies to each recorded key. Each row feeds its keys in order through
 * apply, which returns a state for every key, and compares the value returned for the final press.
 * The rows cover stamps that track the held keys live, stamps stuck at an older value while the
 * recorded modifier keys change, kept group bits, and a stamp that disagrees with the modifier
 * keys.
 */
#include "TestMain.h"
#include "platform/x11/RecordedKeyState.h"

#include <memory>

namespace {

// X event state bits and keycodes of the evdev keymap.
constexpr int ShiftBit = 0x1;
constexpr int LockBit = 0x2;
constexpr int ControlBit = 0x4;
// Bit 13 is the low bit of the two-bit XKB group field, so this value marks the second group.
constexpr int SecondGroup = 1 << 13;
constexpr int ShiftKey = 50;
constexpr int ControlKey = 37;
constexpr int CapsLockKey = 66;
constexpr int KeyD = 40;
constexpr int KeyV = 55;

// One recorded key: keycode, press or release, the server's stamp.
struct Recorded
{
    int keycode;
    bool press;
    int stamp;
};

} // namespace

// Needed so that QFETCH can carry the list of keys in a data column.
Q_DECLARE_METATYPE(QList<Recorded>)

class RecordedKeyStateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<xkb_context, void (*)(xkb_context *)> m_context { xkb_context_new(XKB_CONTEXT_NO_FLAGS),
        xkb_context_unref };
    // Stays empty until initTestCase compiles the keymap; the slots after it rely on that compile
    // having succeeded.
    std::unique_ptr<xkb_keymap, void (*)(xkb_keymap *)> m_keymap { nullptr, xkb_keymap_unref };

private slots:
    void initTestCase()
    {
        // Rules, model and layout of a US keyboard, with no variant and no options.
        const xkb_rule_names names { "evdev", "pc105", "us", "", "" };
        m_keymap.reset(xkb_keymap_new_from_names(m_context.get(), &names, XKB_KEYMAP_COMPILE_NO_FLAGS));
        QVERIFY(m_keymap);
    }

    void lastPressIsReadWithTheRightState_data()
    {
        QTest::addColumn<QList<Recorded>>("recorded");
        QTest::addColumn<int>("state"); // of the last press
        QTest::newRow("live Shift") << QList<Recorded> { { ShiftKey, true, 0 }, { KeyD, true, ShiftBit } }
                                    << ShiftBit;
        // The release carries Shift in its stamp, because that was the state before it; the next
        // press, stamped 0, is what counts.
        QTest::newRow("live release")
            << QList<Recorded> { { ShiftKey, true, 0 }, { ShiftKey, false, ShiftBit }, { KeyD, true, 0 } }
            << 0;
        // Frozen keys all carry the stamp from before the freeze.
        QTest::newRow("frozen Shift")
            << QList<Recorded> { { KeyD, true, 0 }, { ShiftKey, true, 0 }, { KeyD, true, 0 } } << ShiftBit;
        QTest::newRow("frozen release of a held Shift")
            << QList<Recorded> { { ShiftKey, false, ShiftBit }, { KeyD, true, ShiftBit } } << 0;
        QTest::newRow("frozen Control")
            << QList<Recorded> { { ControlKey, true, 0 }, { KeyV, true, 0 } } << ControlBit;
        // Caps Lock locks on its press, so after a full press and release Lock still applies, even
        // though the stamps never changed.
        QTest::newRow("frozen Caps Lock")
            << QList<Recorded> { { CapsLockKey, true, 0 }, { CapsLockKey, false, 0 }, { KeyD, true, 0 } }
            << LockBit;
        QTest::newRow("group kept") << QList<Recorded> { { ShiftKey, true, SecondGroup },
            { KeyD, true, SecondGroup } }
                                    << (SecondGroup | ShiftBit);
        // The server's word wins over what the recorded modifier keys suggest.
        QTest::newRow("changed stamp")
            << QList<Recorded> { { ShiftKey, true, 0 }, { KeyD, true, LockBit } } << LockBit;
    }

    void lastPressIsReadWithTheRightState()
    {
        QFETCH(QList<Recorded>, recorded);
        QFETCH(int, state);
        // Each row gets a fresh state, so no held key leaks from one row into the next.
        RecordedKeyState keys(m_keymap.get());
        int last = -1;
        for (const Recorded &key : recorded)
            last = keys.apply(std::uint8_t(key.keycode), key.press, std::uint16_t(key.stamp));
        QCOMPARE(last, state);
    }
};

TALLOWFEN_TEST_MAIN(RecordedKeyStateTest)
#include "tst_recordedkeystate.moc"
