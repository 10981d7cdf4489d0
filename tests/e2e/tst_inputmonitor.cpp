#include "DesktopTools.h"
#include "E2EMain.h"
#include "TargetWindow.h"
#include "platform/InputMonitor.h"
#include "platform/KeySender.h"
#include "platform/x11/X11Keymap.h"

#include <QWidget>

using namespace MacKeys;

// The recorded key, as much of it as a test compares.
struct SeenKey
{
    KeyCode keyCode;
    Flags flags;
    QString text;
    bool synthetic;

    bool operator==(const SeenKey &) const = default;
};

namespace QTest {
template<> char *toString(const SeenKey &key)
{
    QString text;
    for (QChar c : key.text)
        text += c.isPrint() ? QString(c) : QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QChar('0'));
    return qstrdup(QStringLiteral("{code %1, flags 0x%2, text \"%3\"%4}")
                       .arg(key.keyCode)
                       .arg(key.flags, 0, 16)
                       .arg(text, key.synthetic ? ", synthetic" : "")
                       .toUtf8());
}
template<> char *toString(const PointerEvent &event)
{
    return qstrdup(QStringLiteral("{kind %1, button %2, at %3,%4%5}")
                       .arg(event.kind)
                       .arg(int(event.button))
                       .arg(event.position.x())
                       .arg(event.position.y())
                       .arg(event.ownWindow ? ", own window" : "")
                       .toUtf8());
}
} // namespace QTest

class InputMonitorTest : public QObject
{
    Q_OBJECT

private:
    TargetWindow m_target;
    QList<SeenKey> m_keys;
    QList<MouseButton> m_buttons;
    QList<QPoint> m_positions;

    InputMonitor &monitor() { return Platform::get<InputMonitor>(); }

    bool waitForKeys(int count)
    {
        return DesktopTools::waitFor([&] { return m_keys.size() >= count; });
    }

private slots:
    void init()
    {
        QVERIFY2(m_target.start(), qPrintable(m_target.error()));
        QVERIFY(monitor().enable());
        connect(&monitor(), &InputMonitor::keyDown, this, [this](const KeyEvent &event) {
            m_keys.append({ event.keyCode, event.flags, event.text, event.synthetic });
        });
        connect(&monitor(), &InputMonitor::mouseDown, this,
            [this](MouseButton button) { m_buttons.append(button); });
        connect(&monitor(), &InputMonitor::mouseMoved, this,
            [this](const QPoint &at) { m_positions.append(at); });
    }

    void cleanup()
    {
        Platform::resetForTesting();
        m_target.stop();
        m_keys.clear();
        m_buttons.clear();
        m_positions.clear();
    }

    void typedWordArrivesWithCodesAndTexts()
    {
        QVERIFY(DesktopTools::xdotool({ "type", "Cab" }).ok());
        QVERIFY(DesktopTools::xdotool({ "key", "BackSpace" }).ok());
        QVERIFY2(m_target.waitForLineText("Ca"), qPrintable(m_target.lineText()));
        QVERIFY(waitForKeys(4));
        const QList<SeenKey> expected { { C, Shift, "C", false }, { A, 0, "a", false }, { B, 0, "b", false },
            { Delete, 0, QString(DeleteText), false } };
        QCOMPARE(m_keys, expected);
    }

    void keysGiveCodesFlagsAndTexts_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<SeenKey>("expected");
        QTest::newRow("BackSpace is Delete")
            << "BackSpace" << SeenKey { Delete, 0, QString(DeleteText), false };
        QTest::newRow("Delete is forward delete")
            << "Delete" << SeenKey { ForwardDelete, 0, QString(ForwardDeleteText), false };
        QTest::newRow("Left") << "Left" << SeenKey { LeftArrow, 0, QString(LeftArrowText), false };
        QTest::newRow("Right") << "Right" << SeenKey { RightArrow, 0, QString(RightArrowText), false };
        QTest::newRow("Up") << "Up" << SeenKey { UpArrow, 0, QString(UpArrowText), false };
        QTest::newRow("Down") << "Down" << SeenKey { DownArrow, 0, QString(DownArrowText), false };
        QTest::newRow("Home") << "Home" << SeenKey { Home, 0, QString(HomeText), false };
        QTest::newRow("End") << "End" << SeenKey { End, 0, QString(EndText), false };
        QTest::newRow("Page Up") << "Prior" << SeenKey { PageUp, 0, QString(PageUpText), false };
        QTest::newRow("Page Down") << "Next" << SeenKey { PageDown, 0, QString(PageDownText), false };
        QTest::newRow("Return") << "Return" << SeenKey { Return, 0, "\r", false };
        QTest::newRow("Escape") << "Escape" << SeenKey { Escape, 0, "\x1b", false };
        QTest::newRow("Ctrl is Command") << "ctrl+c" << SeenKey { C, Command, "c", false };
        QTest::newRow("Alt is Option") << "alt+v" << SeenKey { V, Option, "v", false };
        QTest::newRow("Super is Control") << "super+w" << SeenKey { W, Control, "w", false };
        QTest::newRow("Shift with a digit") << "shift+1" << SeenKey { Digit1, Shift, "!", false };
        QTest::newRow("Ctrl+Shift") << "ctrl+shift+k" << SeenKey { K, Command | Shift, "K", false };
    }

    void keysGiveCodesFlagsAndTexts()
    {
        QFETCH(QString, keys);
        QFETCH(SeenKey, expected);
        QVERIFY(DesktopTools::xdotool({ "key", keys }).ok());
        QVERIFY(waitForKeys(1));
        QCOMPARE(m_keys.first(), expected);
        QCOMPARE(m_keys.size(), 1);
    }

    void ownKeysAreMarkedSynthetic()
    {
        QVERIFY(DesktopTools::xdotool({ "type", "ab" }).ok());
        QVERIFY(m_target.waitForLineText("ab"));
        Platform::get<KeySender>().pressKey(Delete, 0, 2);
        QVERIFY(m_target.waitForLineText(""));
        Platform::get<KeySender>().pressKey(A, Command, 1);
        QVERIFY(DesktopTools::xdotool({ "type", "c" }).ok());
        QVERIFY(m_target.waitForLineText("c"));
        QVERIFY(waitForKeys(6));
        const QList<SeenKey> expected { { A, 0, "a", false }, { B, 0, "b", false },
            { Delete, 0, QString(DeleteText), true }, { Delete, 0, QString(DeleteText), true },
            { A, Command, "a", true }, { C, 0, "c", false } };
        QCOMPARE(m_keys, expected);
    }

    void mouseButtonsAndMoves()
    {
        // Away from the target window, on the bare root window.
        QVERIFY(DesktopTools::xdotool({ "mousemove", "900", "700" }).ok());
        QVERIFY(DesktopTools::waitFor([&] { return m_positions.contains(QPoint(900, 700)); }));
        QVERIFY(DesktopTools::xdotool({ "click", "1" }).ok());
        QVERIFY(DesktopTools::xdotool({ "click", "2" }).ok());
        QVERIFY(DesktopTools::xdotool({ "click", "3" }).ok());
        QVERIFY(DesktopTools::waitFor([&] { return m_buttons.size() >= 2; }));
        QTest::qWait(100); // the middle button must not show up late
        QCOMPARE(m_buttons, QList<MouseButton>({ MouseButton::Left, MouseButton::Right }));

        // A move with the button held is a drag, not a move: the pointer does not rest there.
        QVERIFY(DesktopTools::xdotool({ "mousedown", "1", "mousemove", "910", "700", "mouseup", "1" }).ok());
        QVERIFY(DesktopTools::xdotool({ "mousemove", "920", "700" }).ok());
        QVERIFY(DesktopTools::waitFor([&] { return m_positions.contains(QPoint(920, 700)); }));
        QVERIFY(!m_positions.contains(QPoint(910, 700)));
    }

    // Presses and releases of every button, drags only while the left one is held, one report per
    // wheel click; a press over a window of this program says so.
    void pointerEventsWithPositions()
    {
        QList<PointerEvent> events;
        connect(&monitor(), &InputMonitor::pointerEvent, this,
            [&](const PointerEvent &event) { events << event; });
        QVERIFY(DesktopTools::xdotool({ "mousemove", "900", "700" }).ok());
        QVERIFY(DesktopTools::xdotool({ "mousedown", "1" }).ok());
        QVERIFY(DesktopTools::xdotool({ "mousemove", "910", "700" }).ok());
        QVERIFY(DesktopTools::xdotool({ "mouseup", "1" }).ok());
        QVERIFY(DesktopTools::xdotool({ "mousemove", "920", "700" }).ok());
        QVERIFY(DesktopTools::xdotool({ "click", "2" }).ok());
        QVERIFY(DesktopTools::xdotool({ "click", "5" }).ok());
        QWidget own;
        own.setGeometry(100, 100, 200, 100);
        own.show();
        QVERIFY(QTest::qWaitForWindowExposed(&own));
        QVERIFY(DesktopTools::xdotool({ "mousemove", "150", "150", "click", "3" }).ok());
        const QList<PointerEvent> expected { { PointerEvent::Press, MouseButton::Left, { 900, 700 }, false },
            { PointerEvent::Drag, MouseButton::Left, { 910, 700 }, false },
            { PointerEvent::Release, MouseButton::Left, { 910, 700 }, false },
            { PointerEvent::Press, MouseButton::Other, { 920, 700 }, false },
            { PointerEvent::Release, MouseButton::Other, { 920, 700 }, false },
            { PointerEvent::Scroll, MouseButton::Other, { 920, 700 }, false },
            { PointerEvent::Press, MouseButton::Right, { 150, 150 }, true },
            { PointerEvent::Release, MouseButton::Right, { 150, 150 }, true } };
        QVERIFY(DesktopTools::waitFor([&] { return events.size() >= expected.size(); }));
        QCOMPARE(events, expected);
    }

    void disabledMonitorReportsNothing()
    {
        monitor().disable();
        QVERIFY(!monitor().isEnabled());
        QVERIFY(DesktopTools::xdotool({ "type", "x" }).ok());
        QVERIFY(m_target.waitForLineText("x"));
        QTest::qWait(100);
        QVERIFY(m_keys.isEmpty());
        QVERIFY(monitor().enable());
        QVERIFY(DesktopTools::xdotool({ "type", "y" }).ok());
        QVERIFY(waitForKeys(1));
        QCOMPARE(m_keys.first().text, QString("y"));
    }

    // A receiver may switch the monitor off while a batch of keys is being
    // reported; the rest of the batch is dropped.
    void receiverMayDisableTheMonitor()
    {
        connect(&monitor(), &InputMonitor::keyDown, this, [this] { monitor().disable(); });
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "0", "abc" }).ok());
        QVERIFY(m_target.waitForLineText("abc"));
        QTest::qWait(100);
        QCOMPARE(m_keys.size(), 1);
        QVERIFY(!monitor().isEnabled());
    }

    // The engine asks for the keys pending when a word ends, while the key that ended it is being
    // reported: the keys after it in its batch come first, then the ones typed later, so the typing is
    // heard in the order it was typed.
    void keysAskedForWhileOneIsReportedKeepTheirOrder()
    {
        bool asked = false;
        connect(&monitor(), &InputMonitor::keyDown, this, [&] {
            if (std::exchange(asked, true))
                return;
            Platform::get<KeySender>().pressKey(C, 0, 1);
            monitor().reportPending();
        });
        // xdotool is waited for without the event loop, so both of its keys arrive in one batch.
        QVERIFY(DesktopTools::xdotool({ "type", "--delay", "0", "ab" }).ok());
        QVERIFY(waitForKeys(3));
        const QList<SeenKey> expected { { A, 0, "a", false }, { B, 0, "b", false }, { C, 0, "c", true } };
        QCOMPARE(m_keys, expected);
    }

    void layoutChangeIsFollowed_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("keysym");
        QTest::addColumn<SeenKey>("expected");
        QTest::newRow("German y") << "de"
                                  << "y" << SeenKey { Y, 0, "y", false };
        QTest::newRow("German z") << "de"
                                  << "z" << SeenKey { Z, 0, "z", false };
        QTest::newRow("French 1 key") << "fr"
                                      << "ampersand" << SeenKey { Digit1, 0, "&", false };
        QTest::newRow("Russian C key") << "ru"
                                       << "Cyrillic_es" << SeenKey { C, 0, "с", false };
    }

    void layoutChangeIsFollowed()
    {
        QFETCH(QString, layout);
        QFETCH(QString, keysym);
        QFETCH(SeenKey, expected);
        const std::shared_ptr<X11Keymap> keymap = X11Keymap::shared();
        QSignalSpy changed(keymap.get(), &X11Keymap::changed);
        QVERIFY(DesktopTools::run("setxkbmap", { layout }).ok());
        QVERIFY(!changed.isEmpty() || changed.wait());
        QVERIFY(DesktopTools::xdotool({ "key", keysym }).ok());
        QVERIFY(waitForKeys(1));
        QVERIFY(DesktopTools::run("setxkbmap", { "us" }).ok());
        QCOMPARE(m_keys.first(), expected);
    }
};

TALLOWFEN_E2E_MAIN(InputMonitorTest)
#include "tst_inputmonitor.moc"
