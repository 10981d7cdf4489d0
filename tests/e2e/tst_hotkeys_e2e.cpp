/*
 * Registers global hotkeys through the platform's hot-key centre and presses them with xdotool.
 * The callback must run and the press must not reach the focused window, with a lock key on, while
 * a window of the test itself has focus, after unregistering, and while another X client holds the
 * same grab. init replaces the centre before each test so that no grab survives from an earlier
 * one. OtherGrabber holds competing passive grabs on its own server connection, and LockOn turns a
 * lock key on for a scope.
 */
#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "platform/HotKeyCenter.h"
#include "platform/x11/X11Keymap.h"

#include <QLineEdit>
#include <xcb/xcb.h>

using namespace MacKeys;

namespace {

// Another X client that holds passive grabs on the root window.
class OtherGrabber
{
public:
    // Passing nullptr connects to the display named by DISPLAY, and the root is taken from the
    // first screen the server lists.
    OtherGrabber()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root)
    { }
    // Disconnecting releases every grab this client holds, which
    // combinationGrabbedByAnotherClientIsRefused relies on.
    ~OtherGrabber() { xcb_disconnect(m_connection); }

    // True when the server granted the grab.
    bool grab(xkb_keysym_t keysym, std::uint16_t mask)
    {
        // The keysym is turned into a keycode through the program's shared keymap, so both clients
        // grab the same physical key.
        const xkb_keycode_t keycode = X11Keymap::shared()->keycodeForKeysym(keysym);
        const auto cookie = xcb_grab_key_checked(m_connection, false, m_root, mask, xcb_keycode_t(keycode),
            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        // xcb_request_check waits for the server's answer to the checked grab. An error here means
        // another client already holds that key with that modifier mask.
        xcb_generic_error_t *error = xcb_request_check(m_connection, cookie);
        free(error);
        return !error;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_root;
};

bool pressKeys(const QString &keys)
{
    return DesktopTools::xdotool({ "key", keys }).ok();
}

// Turns a lock key on for a scope, and off again however the scope is left.
class LockOn
{
public:
    // An empty key does nothing, so data rows with no lock pass "".
    explicit LockOn(const QString &key)
        : m_key(key)
    {
        if (!m_key.isEmpty())
            pressKeys(m_key);
    }
    // Pressing the lock key a second time toggles it off again.
    ~LockOn()
    {
        if (!m_key.isEmpty())
            pressKeys(m_key);
    }

private:
    QString m_key;
};

} // namespace

class HotKeysE2ETest : public QObject
{
    Q_OBJECT

private slots:
    void init() { Platform::resetForTesting(); } // a new centre: every earlier grab released

    void pressCallsBackAndNeverReachesTheTarget_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<KeyCode>("keyCode");
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<QString>("lock");
        // As these rows show, Command and Option are pressed as ctrl and alt, Shift as shift, and
        // Control as super.
        QTest::newRow("ctrl+alt+1") << "ctrl+alt+1" << Digit1 << (Command | Option) << "";
        // A hotkey on shift+1 must swallow the press, so no "!" reaches the target.
        QTest::newRow("shift+1, which would type !") << "shift+1" << Digit1 << Shift << "";
        QTest::newRow("ctrl+alt+j with Caps Lock on")
            << "ctrl+alt+j" << J << (Command | Option) << "Caps_Lock";
        QTest::newRow("super+shift+k with Num Lock on")
            << "super+shift+k" << K << (Control | Shift) << "Num_Lock";
    }

    void pressCallsBackAndNeverReachesTheTarget()
    {
        QFETCH(QString, keys);
        QFETCH(KeyCode, keyCode);
        QFETCH(Flags, flags);
        QFETCH(QString, lock);
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        int calls = 0;
        // The callback only counts its calls, and the test reads the count after each press.
        QVERIFY(Platform::get<HotKeyCenter>().registerHotKey(keyCode, flags, [&] { ++calls; }).registered());

        {
            // The lock goes off when the scope ends, before "a" is pressed, so the letter is typed
            // without Caps Lock.
            LockOn locked(lock);
            QVERIFY(pressKeys(keys));
            QTRY_COMPARE(calls, 1);
        }

        // The next key reaches the target, and nothing before it did.
        QVERIFY(pressKeys("a"));
        // "a" alone in the field shows that the hotkey press never reached the target.
        QVERIFY2(target.waitForLineText("a"), qPrintable(target.lineText()));
        QCOMPARE(calls, 1);
    }

    void pressWhileOurOwnWindowHasTheFocusIsNoTyping()
    {
        int calls = 0;
        QVERIFY(Platform::get<HotKeyCenter>().registerHotKey(Digit1, Shift, [&] { ++calls; }).registered());
        QLineEdit field;
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        // The test's own field is given the focus through the window manager, so the hotkey is
        // pressed while the program's own window holds the keyboard.
        QVERIFY(DesktopTools::xdotool({ "windowfocus", "--sync", QString::number(field.winId()) }).ok());
        QTRY_VERIFY(field.hasFocus());

        QVERIFY(pressKeys("shift+1"));
        QTRY_COMPARE(calls, 1);
        QVERIFY(pressKeys("b"));
        // The field ends up holding only "b", so shift+1 typed no "!" into it.
        QTRY_COMPARE(field.text(), QString("b"));
    }

    void unregisteredCombinationReachesTheTargetAgain()
    {
        TargetWindow target;
        QVERIFY2(target.start(), qPrintable(target.error()));
        HotKeyCenter &center = Platform::get<HotKeyCenter>();
        int calls = 0;
        const auto registration = center.registerHotKey(Digit1, Shift, [&] { ++calls; });
        QVERIFY(registration.registered());
        // Once unregistered, shift+1 must type "!" into the target and never run the callback.
        center.unregisterHotKey(registration.id);

        QVERIFY(pressKeys("shift+1"));
        QVERIFY2(target.waitForLineText("!"), qPrintable(target.lineText()));
        QCOMPARE(calls, 0);
    }

    void combinationGrabbedByAnotherClientIsRefused()
    {
        HotKeyCenter &center = Platform::get<HotKeyCenter>();
        {
            OtherGrabber other;
            // The other client grabs v with control and Mod1 before the centre tries the same
            // combination.
            QVERIFY(other.grab(XKB_KEY_v, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
            const auto refused = center.registerHotKey(V, Command | Option, [] {});
            QCOMPARE(refused.outcome, HotKeyCenter::Outcome::TakenByAnotherProgram);
            QVERIFY(!center.isRegistered(V, Command | Option));
        }
        // Once the other client is gone the combination is free.
        QVERIFY(center.registerHotKey(V, Command | Option, [] {}).registered());
        OtherGrabber late;
        QVERIFY(!late.grab(XKB_KEY_v, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    }

    void refusedLockVariantLeavesNoHalfGrab()
    {
        OtherGrabber other;
        // The other client holds only the Caps Lock variant. Registration is refused, and the
        // plain variant must be free again afterwards, so the other client can grab it.
        QVERIFY(other.grab(XKB_KEY_w, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_LOCK));
        const auto refused = Platform::get<HotKeyCenter>().registerHotKey(W, Command | Option, [] {});
        QCOMPARE(refused.outcome, HotKeyCenter::Outcome::TakenByAnotherProgram);
        // The plain variant, which the server granted us first, was given back.
        QVERIFY(other.grab(XKB_KEY_w, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1));
    }
};

TALLOWFEN_E2E_MAIN(HotKeysE2ETest)
#include "tst_hotkeys_e2e.moc"
