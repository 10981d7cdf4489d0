#include "TestMain.h"
#include "ui/shortcuts/AutosizingSegmented.h"

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QVBoxLayout>

// The alignment row of the font toolbar between two fields; the first of them is to have the keyboard.
class AlignmentRow : public QWidget
{
public:
    static inline const QStringList Names = { "Align left", "Align right", "Center", "Justify" };

    explicit AlignmentRow(int selected)
    {
        // As in the toolbar, the segments are made before the row joins the window, which puts them in its
        // Tab chain where the row is.
        for (const QString &name : Names)
            control->addSegment(name, name);
        control->setSelectedSegment(selected);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(before);
        layout->addWidget(control);
        layout->addWidget(after);
        before->setFocus(Qt::TabFocusReason);
        show();
    }

    QLineEdit *before = new QLineEdit;
    AutosizingSegmented *control = new AutosizingSegmented;
    QLineEdit *after = new QLineEdit;
};

class AutosizingSegmentedTest : public QObject
{
    Q_OBJECT

    static void press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

private slots:
    // Which segment is selected changes nothing on the road: a QButtonGroup would leave only that one to Tab.
    void tabPassesEverySegment_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("the first selected") << 0;
        QTest::newRow("one in the middle selected") << 2;
        QTest::newRow("the last selected") << 3;
    }

    void tabPassesEverySegment()
    {
        QFETCH(int, selected);
        AlignmentRow row(selected);
        QVERIFY(QTest::qWaitForWindowActive(&row));
        QVERIFY(row.before->hasFocus());

        for (int i = 0; i < row.control->segmentCount(); ++i) {
            press(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), row.control->segment(i));
            QCOMPARE(row.control->segment(i)->accessibleName(), AlignmentRow::Names.at(i));
        }
        press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row.after);

        for (int i = row.control->segmentCount() - 1; i >= 0; --i) {
            press(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), row.control->segment(i));
        }
        press(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), row.before);
        QCOMPARE(row.control->selectedSegment(), selected);
    }

    // Space on the segment Tab reached selects it alone and says so, also when it was selected already.
    void spaceSelectsTheSegmentTabReached_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("target");
        QTest::newRow("the next one") << 0 << 1;
        QTest::newRow("the last one") << 0 << 3;
        QTest::newRow("back to the first") << 3 << 0;
        QTest::newRow("the selected one again") << 2 << 2;
    }

    void spaceSelectsTheSegmentTabReached()
    {
        QFETCH(int, selected);
        QFETCH(int, target);
        AlignmentRow row(selected);
        QVERIFY(QTest::qWaitForWindowActive(&row));
        QVERIFY(row.before->hasFocus());
        QSignalSpy chosen(row.control, &AutosizingSegmented::segmentSelected);

        for (int i = 0; i <= target; ++i)
            press(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), row.control->segment(target));
        press(Qt::Key_Space);

        QCOMPARE(row.control->selectedSegment(), target);
        for (int i = 0; i < row.control->segmentCount(); ++i)
            QCOMPARE(row.control->segment(i)->isChecked(), i == target);
        QCOMPARE(chosen.count(), 1);
        QCOMPARE(chosen.at(0).at(0).toInt(), target);
    }
};

TALLOWFEN_TEST_MAIN(AutosizingSegmentedTest)
#include "tst_autosizingsegmented.moc"
