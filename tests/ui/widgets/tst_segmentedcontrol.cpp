#include "TestMain.h"
#include "ui/widgets/SegmentedControl.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

class SegmentedControlTest : public QObject
{
    Q_OBJECT

private slots:
    // Tab passes each segment in turn, also after one of them had the keyboard, and Shift+Tab comes back.
    void tabPassesEverySegment()
    {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *control = new SegmentedControl(QStringLiteral("Size"), { "Small", "Medium", "Large" });
        auto *after = new QLineEdit;
        layout->addWidget(control);
        layout->addWidget(after);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));

        control->segment(0)->setFocus(Qt::TabFocusReason);
        for (QWidget *next :
            { control->segment(1), control->segment(2), static_cast<QAbstractButton *>(nullptr) }) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next ? next : after);
        }
        QTest::keyClick(after, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), control->segment(2));
    }

    // Space or a click selects the segment and says so; the selected one stays selected when chosen again.
    void choosingASegmentSelectsOnlyIt()
    {
        SegmentedControl control(QStringLiteral("Backup"), { "On", "Off" });
        control.setSelectedSegment(0);
        control.show();
        QVERIFY(QTest::qWaitForWindowExposed(&control));
        QSignalSpy clicked(&control, &SegmentedControl::segmentClicked);

        control.segment(1)->setFocus();
        QTest::keyClick(control.segment(1), Qt::Key_Space);
        QCOMPARE(control.selectedSegment(), 1);
        QVERIFY(!control.segment(0)->isChecked());
        QTest::mouseClick(control.segment(1), Qt::LeftButton);
        QCOMPARE(control.selectedSegment(), 1);
        QCOMPARE(clicked.count(), 2);
        QCOMPARE(clicked.at(1).at(0).toInt(), 1);

        // Set from code it changes without a signal; a segment it does not have changes nothing.
        control.setSelectedSegment(0);
        control.setSelectedSegment(5);
        QCOMPARE(control.selectedSegment(), 0);
        QCOMPARE(clicked.count(), 2);
    }
};

TALLOWFEN_TEST_MAIN(SegmentedControlTest)
#include "tst_segmentedcontrol.moc"
