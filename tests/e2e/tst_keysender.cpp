#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "platform/KeySender.h"
#include "platform/x11/X11Keymap.h"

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
