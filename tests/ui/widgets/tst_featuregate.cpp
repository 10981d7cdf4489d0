/*
 * Checks that a FeatureGate tied to the Notes switch disables the buttons added to it while the
 * switch is off. It puts the closed-text reason in each button's accessible description and in its
 * tooltip, on its own line after any tooltip the button already had. Once the switch is on again
 * it restores the button's own tooltip and an empty description.
 */
#include "TestMain.h"
#include "model/IOSMenuSettingsHolder.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "ui/widgets/FeatureGate.h"

#include <QPushButton>

// Buttons that act only while their feature is on say so while it is off.
class FeatureGateTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        // Each test starts from an empty key-value store and a reset holder, so the switch state
        // from one test does not carry into the next.
        FakeKeyValueStore::install();
        IOSMenuSettingsHolder::resetForTesting();
    }

    void buttonsFollowTheSwitchAndNameIt()
    {
        IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
        holder.setIsNotesActive(true); // notes off
        QPushButton add("+");
        add.setToolTip("Add Note");
        QPushButton bare("-");
        FeatureGate gate(FeatureSwitches::Notes, nullptr);
        gate.add(&add);
        gate.add(&bare);
        const QString reason = "Switched off: turn on \"Notes on\" to use this.";
        QCOMPARE(gate.closedText(), reason);
        QVERIFY(!add.isEnabled());
        QCOMPARE(add.toolTip(), "Add Note\n" + reason);
        QCOMPARE(add.accessibleDescription(), reason);
        QCOMPARE(bare.toolTip(), reason);

        // Turning the switch back on removes the reason again, and a button that had no tooltip
        // ends with an empty one.
        holder.setIsNotesActive(false);
        QVERIFY(add.isEnabled() && bare.isEnabled());
        QCOMPARE(add.toolTip(), "Add Note");
        QCOMPARE(add.accessibleDescription(), QString());
        QCOMPARE(bare.toolTip(), QString());

        // Another feature's switch leaves them as they are.
        holder.setIsScriptActive(true);
        QVERIFY(add.isEnabled());
    }
};

TALLOWFEN_TEST_MAIN(FeatureGateTest)
#include "tst_featuregate.moc"
