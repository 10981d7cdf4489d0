#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "platform/InputMonitor.h"
#include "platform/KeySender.h"
#include "platform/x11/X11Keymap.h"

Q_DECLARE_METATYPE(TargetWindow::Toolkit)

using namespace MacKeys;

class KeySenderTest : public QObject
{
    Q_OBJECT

private:
    TargetWindow m_target;

    KeySender &sender() { return Platform::get<KeySender>(); }

    void type(const QString &text)
    {
        QVERIFY(DesktopTools::xdotool({ "type", text }).ok());
        QVERIFY2(m_target.waitForLineText(text), qPrintable(m_target.lineText()));
    }

private slots:
    void init() { QVERIFY2(m_target.start(), qPrintable(m_target.error())); }

    void cleanup()
    {
        Platform::resetForTesting();
        m_target.stop();
    }

    void deletesEraseCharacters()
    {
        type("hello");
        sender().pressKey(Delete, 0, 3);
        QVERIFY2(m_target.waitForLineText("he"), qPrintable(m_target.lineText()));
    }

    // A window that takes presses of one key stamped alike for the keyboard's own repeat, as LibreOffice's
    // do, gets every one of them.
    void repeatedPressesReachAWindowThatDropsRepeatsStampedAlike()
    {
        m_target.stop();
        TargetWindow target(TargetWindow::Toolkit::Tk);
        target.setOptions({ QStringLiteral("--drop-repeats-stamped-alike") });
        QVERIFY2(target.start(TargetWindow::Field::LineEdit, QStringLiteral("libreoffice")),
            qPrintable(target.error()));
        QVERIFY(DesktopTools::xdotool({ "type", "hello" }).ok());
        QVERIFY2(target.waitForLineText("hello"), qPrintable(target.lineText()));
        sender().pressKey(Delete, 0, 3);
        QVERIFY2(target.waitForLineText("he"), qPrintable(target.lineText()));
    }

    void arrowsAndForwardDelete()
    {
        type("abc");
        sender().pressKey(LeftArrow, 0, 2);
        sender().pressKey(ForwardDelete, 0, 1);
        QVERIFY2(m_target.waitForLineText("ac"), qPrintable(m_target.lineText()));
    }

    void countOfZeroPressesNothing()
    {
        type("abc");
        sender().pressKey(Delete, 0, 0);
        sender().pressKey(Delete, 0, -1);
        sender().pressKey(Delete, 0, 1);
        QVERIFY2(m_target.waitForLineText("ab"), qPrintable(m_target.lineText()));
    }

    void commandChordReachesTheTarget()
    {
        type("hello");
        sender().pressKey(A, Command, 1); // Ctrl+A selects all
        sender().pressKey(Delete, 0, 1);
        QVERIFY2(m_target.waitForLineText(""), qPrintable(m_target.lineText()));
    }

    void pasteChordPastesTheClipboard()
    {
        QVERIFY(DesktopTools::writeClipboard("from the clipboard").ok());
        type("Say ");
        sender().pressChord(KeySender::Chord::Paste);
        QVERIFY2(m_target.waitForLineText("Say from the clipboard"), qPrintable(m_target.lineText()));
    }

    void pasteChordWhileTheUserHoldsItsKey_data()
    {
        QTest::addColumn<TargetWindow::Toolkit>("toolkit");
        for (const auto toolkit :
            { TargetWindow::Toolkit::Qt, TargetWindow::Toolkit::Gtk, TargetWindow::Toolkit::Tk })
            QTest::newRow(qPrintable(TargetWindow::toolkitName(toolkit))) << toolkit;
    }

    // A fast typist's "v" may still be down when the paste chord goes out.
    void pasteChordWhileTheUserHoldsItsKey()
    {
        QFETCH(TargetWindow::Toolkit, toolkit);
        m_target.stop();
        TargetWindow target(toolkit);
        QVERIFY2(target.start(), qPrintable(target.error()));
        QVERIFY(DesktopTools::writeClipboard(" pasted").ok());
        QVERIFY(DesktopTools::xdotool({ "keydown", "v" }).ok());
        const bool typed = target.waitForLineText("v");
        sender().pressChord(KeySender::Chord::Paste);
        QVERIFY(DesktopTools::xdotool({ "keyup", "v" }).ok());
        QVERIFY2(typed, qPrintable(target.lineText()));
        QVERIFY2(target.waitForLineText("v pasted"), qPrintable(target.lineText()));
    }

    void chordFollowsTheFrontApplication_data()
    {
        QTest::addColumn<QString>("instanceName");
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<QString>("text");
        QTest::newRow("editor") << QString(TargetWindow::WindowClass) << Command << "v";
        QTest::newRow("terminal") << "lxterminal" << (Command | Shift) << "V";
    }

    void chordFollowsTheFrontApplication()
    {
        QFETCH(QString, instanceName);
        QFETCH(Flags, flags);
        QFETCH(QString, text);
        QVERIFY2(m_target.start(TargetWindow::Field::LineEdit, instanceName), qPrintable(m_target.error()));
        InputMonitor &monitor = Platform::get<InputMonitor>();
        QVERIFY(monitor.enable());
        QSignalSpy keys(&monitor, &InputMonitor::keyDown);
        sender().pressChord(KeySender::Chord::Paste);
        QVERIFY(keys.wait());
        const auto key = keys.first().first().value<KeyEvent>();
        QCOMPARE(key.keyCode, V);
        QCOMPARE(key.flags, flags);
        QCOMPARE(key.text, text);
        QVERIFY(key.synthetic);
    }

    void textIsTyped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("shifted and unshifted keys") << "Hello, World! (1+1=2)";
        QTest::newRow("characters on no key") << QString::fromUtf8("caf\xC3\xA9 \xE2\x82\xAC"
                                                                   "5 \xE2\x9C\x93");
    }

    // Characters no key types are bound to empty keys, which the target reads after the typing is done.
    void textIsTyped()
    {
        QFETCH(QString, text);
        sender().typeText(text);
        QVERIFY2(m_target.waitForLineText(text), qPrintable(m_target.lineText()));
    }

    // Ours is typed whole though the user holds down a key of it, and the user's Shift stays down.
    void textIsTypedWhileTheUserHoldsKeys()
    {
        QVERIFY(DesktopTools::xdotool({ "keydown", "o" }).ok());
        QVERIFY2(m_target.waitForLineText("o"), qPrintable(m_target.lineText()));
        QVERIFY(DesktopTools::xdotool({ "keydown", "shift" }).ok());
        sender().typeText("foo");
        QVERIFY(DesktopTools::xdotool({ "key", "a" }).ok());
        QVERIFY(DesktopTools::xdotool({ "keyup", "shift", "keyup", "o" }).ok());
        QVERIFY2(m_target.waitForLineText("ofooA"), qPrintable(m_target.lineText()));
    }

    void heldModifierIsReleasedAndRestored()
    {
        QVERIFY(DesktopTools::xdotool({ "keydown", "shift" }).ok());
        sender().pressKey(B, 0, 1); // typed without the Shift the user holds
        QVERIFY(DesktopTools::xdotool({ "key", "a" }).ok()); // Shift is down again
        QVERIFY(DesktopTools::xdotool({ "keyup", "shift" }).ok());
        QVERIFY2(m_target.waitForLineText("bA"), qPrintable(m_target.lineText()));
    }

    void keysFollowTheLayout_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<KeyCode>("keyCode");
        QTest::addColumn<QString>("expected");
        // Found by keysym: the German Z sits where a US keyboard has Y.
        QTest::newRow("German z") << "de" << Z << "z";
        // No key types "a" on a Russian keyboard; the key at the US place of A does.
        QTest::newRow("Russian A place") << "ru" << A << "ф";
    }

    void keysFollowTheLayout()
    {
        QFETCH(QString, layout);
        QFETCH(KeyCode, keyCode);
        QFETCH(QString, expected);
        // The map is loaded before the change, which it must then follow.
        const std::shared_ptr<X11Keymap> keymap = X11Keymap::shared();
        QSignalSpy changed(keymap.get(), &X11Keymap::changed);
        QVERIFY(DesktopTools::run("setxkbmap", { layout }).ok());
        QVERIFY(!changed.isEmpty() || changed.wait());
        sender().pressKey(keyCode, 0, 1);
        const bool typed = m_target.waitForLineText(expected);
        QVERIFY(DesktopTools::run("setxkbmap", { "us" }).ok());
        QVERIFY2(typed, qPrintable(m_target.lineText()));
    }
};

TALLOWFEN_E2E_MAIN(KeySenderTest)
#include "tst_keysender.moc"
