/*
 * Checks the FeatureSwitch button. It is checkable and takes its label as its accessible name. A
 * mouse click or Space toggles it and emits clicked, while setting it from code changes it without
 * that signal. Its checked and unchecked states are drawn differently, and the same way each time.
 */
#include "TestMain.h"
#include "ui/widgets/FeatureSwitch.h"

#include <QSignalSpy>

class FeatureSwitchTest : public QObject
{
    Q_OBJECT

private slots:
    void clickAndSpaceToggleIt()
    {
        FeatureSwitch button(QStringLiteral("Clips on"));
        button.show();
        // Mouse and key events reach only an exposed window, so the test waits before sending
        // them.
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QVERIFY(button.isCheckable());
        QCOMPARE(button.accessibleName(), QStringLiteral("Clips on"));
        QSignalSpy clicked(&button, &QAbstractButton::clicked);

        // A click anywhere on the switch, its left edge too, answers.
        QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(2, button.height() / 2));
        QVERIFY(button.isChecked());
        // Space acts only on the widget with focus, so focus is set before the key click.
        button.setFocus();
        QTest::keyClick(&button, Qt::Key_Space);
        QVERIFY(!button.isChecked());
        QCOMPARE(clicked.count(), 2);

        // Set from code it changes without a click, so twins can follow each other.
        button.setChecked(true);
        QCOMPARE(clicked.count(), 2);
    }

    void itIsDrawnAsItStands()
    {
        FeatureSwitch button;
        button.resize(button.sizeHint());
        const QImage off = button.grab().toImage();
        button.setChecked(true);
        const QImage on = button.grab().toImage();
        QVERIFY(off != on);
        button.setChecked(false);
        // Returning to unchecked must reproduce the first picture pixel for pixel, so nothing
        // drawn for the checked state is left over.
        QCOMPARE(button.grab().toImage(), off);
    }
};

TALLOWFEN_TEST_MAIN(FeatureSwitchTest)
#include "tst_featureswitch.moc"
