/*
 * Checks the fakes that stand in for the platform's input monitor, key sender and accessibility
 * trust. Each fake is put in place by its static install(), and Platform::get then returns it
 * until cleanup resets the platform. The input monitor fake turns typed text and mouse presses
 * into keyDown and mouseDown signals, but only while it is enabled. The key sender fake records
 * presses and chords in call order, and the trust fake counts how often it is asked.
 */
#include "TestMain.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeInputMonitor.h"
#include "platform/fake/FakeKeySender.h"

using namespace MacKeys;

// The fakes other tests drive the engine with.
class InputFakesTest : public QObject
{
    Q_OBJECT

private slots:
    // Runs after every test function so that a fake installed by one test never answers
    // Platform::get in the next.
    void cleanup() { Platform::resetForTesting(); }

    void monitorReportsOnlyWhileEnabled()
    {
        FakeInputMonitor *fake = FakeInputMonitor::install();
        // The spies watch the platform's monitor rather than the fake pointer, so the check also
        // shows that install() made the fake the one Platform::get hands out.
        InputMonitor &monitor = Platform::get<InputMonitor>();
        QSignalSpy keys(&monitor, &InputMonitor::keyDown);
        QSignalSpy clicks(&monitor, &InputMonitor::mouseDown);
        fake->typeText("a");
        fake->pressMouse(MouseButton::Left);
        // Input driven before enable() must reach neither signal.
        QVERIFY(keys.isEmpty() && clicks.isEmpty());
        QVERIFY(monitor.enable());
        fake->typeText("a");
        fake->pressMouse(MouseButton::Right);
        QCOMPARE(keys.size(), 1);
        QCOMPARE(clicks.size(), 1);
        // The first argument of the first recorded signal carries the button, so Right shows that
        // the later press was reported and the ignored Left one was not.
        QCOMPARE(clicks.first().first().value<MouseButton>(), MouseButton::Right);
    }

    void typedTextUsesUsKeys_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<KeyCode>("code");
        QTest::addColumn<Flags>("flags");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "k" << K << Flags(0) << "k";
        QTest::newRow("capital") << "K" << K << Shift << "K";
        QTest::newRow("shifted symbol") << "!" << Digit1 << Shift << "!";
        QTest::newRow("space") << " " << Space << Flags(0) << " ";
        // A newline is sent as the Return key, and its text becomes a carriage return rather than
        // the typed newline.
        QTest::newRow("newline is Return") << "\n" << Return << Flags(0) << "\r";
        QTest::newRow("Delete") << QString(DeleteText) << Delete << Flags(0) << QString(DeleteText);
        // A character with no US key still arrives, with NoKey and its text kept.
        QTest::newRow("no US key") << "é" << NoKey << Flags(0) << "é";
    }

    void typedTextUsesUsKeys()
    {
        QFETCH(QString, character);
        FakeInputMonitor *fake = FakeInputMonitor::install();
        QVERIFY(fake->enable());
        QList<KeyEvent> seen;
        connect(fake, &InputMonitor::keyDown, this, [&](const KeyEvent &event) { seen.append(event); });
        fake->typeText(character);
        QCOMPARE(seen.size(), 1);
        QTEST(seen.first().keyCode, "code");
        QTEST(seen.first().flags, "flags");
        QTEST(seen.first().text, "text");
        // Events the fake makes are reported as real input, not as synthetic.
        QVERIFY(!seen.first().synthetic);
    }

    void refusedMonitorAndInterruption()
    {
        FakeInputMonitor *fake = FakeInputMonitor::install();
        QSignalSpy interrupted(fake, &InputMonitor::interrupted);
        fake->setAllowed(false);
        QVERIFY(!fake->enable());
        fake->setAllowed(true);
        QVERIFY(fake->enable());
        fake->interrupt();
        QVERIFY(!fake->isEnabled());
        QCOMPARE(interrupted.size(), 1);
        // Both enable() calls are counted, including the refused one.
        QCOMPARE(fake->enableCount(), 2);
    }

    void keySenderRecordsPressesAndChordsInOrder()
    {
        FakeKeySender *fake = FakeKeySender::install();
        Platform::get<KeySender>().pressKey(Delete, 0, 6);
        Platform::get<KeySender>().pressChord(KeySender::Chord::Paste);
        Platform::get<KeySender>().pressKey(C, Command, 1);
        const QList<FakeKeySender::Press> expected { FakeKeySender::Press::key(Delete, 0, 6),
            FakeKeySender::Press::of(KeySender::Chord::Paste), FakeKeySender::Press::key(C, Command) };
        // The third argument of 1 in the last pressKey compares equal to Press::key with that
        // argument left out.
        QVERIFY(fake->presses() == expected);
    }

    void trustIsSettable()
    {
        FakeAccessibilityTrust *fake = FakeAccessibilityTrust::install(false);
        QVERIFY(!Platform::get<AccessibilityTrust>().isTrusted());
        fake->setTrusted(true);
        QVERIFY(Platform::get<AccessibilityTrust>().isTrusted());
        // Each of the two isTrusted() calls is counted, while setTrusted() is not.
        QCOMPARE(fake->checkCount(), 2);
    }
};

TALLOWFEN_TEST_MAIN(InputFakesTest)
#include "tst_inputfakes.moc"
