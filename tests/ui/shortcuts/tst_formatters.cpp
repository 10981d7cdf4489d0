/*
 * Checks the shortcut editor's small helpers. These are the abbreviation field's validator, which
 * refuses white space and beeps, the caption and application-list value transformers, and the
 * segmented control that shares its width among its segments. They also cover the list delegate
 * that shows cut-off text in a separate large frame and the helper that opens and closes a combo
 * box's list. Data-driven slots take their rows from the matching _data slot, and init resets the
 * beep count so no row sees another row's refusals.
 */
#include "Controls.h"
#include "TestMain.h"
#include "ui/shortcuts/AutosizingSegmented.h"
#include "ui/shortcuts/LargeToolTipCell.h"
#include "ui/shortcuts/MKTextFieldFormatter.h"
#include "ui/shortcuts/NameLabelFormatters.h"
#include "ui/shortcuts/TableAppListTransformer.h"
#include "ui/storagetabs/MYExpansionAPI.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

class FormattersTest : public QObject
{
    Q_OBJECT

    int m_beeps = 0;
    // Hands each validator a callback that counts refusals in m_beeps, so a test can check how
    // many times input was turned away.
    std::function<void()> beep()
    {
        return [this] { ++m_beeps; };
    }

    // The large cell's frame, a window of its own once a cell has shown it; null before.
    static QLabel *expansionFrame() { return qobject_cast<QLabel *>(Controls::window("expansionFrame")); }

private slots:
    // Qt Test calls init before every test function and before each data row, so beep counts never
    // carry over from one row to the next.
    void init() { m_beeps = 0; }

    // Each row gives the whole text the field would hold after the edit, plus the caret. The
    // no-break space row checks that white space beyond the ASCII space is refused. The empty row
    // checks that deleting everything is still allowed.
    void abbreviationFieldRefusesWhiteSpace_data()
    {
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<int>("caret");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a letter typed") << "abc" << 3 << true;
        QTest::newRow("a space typed") << "ab " << 3 << false;
        QTest::newRow("a tab typed") << "ab\t" << 3 << false;
        QTest::newRow("a paste ending in a line break") << "abc\n" << 4 << false;
        QTest::newRow("a paste with a space inside") << "a b" << 3 << false;
        QTest::newRow("a no-break space") << QString("a\u00a0b") << 3 << false;
        QTest::newRow("everything deleted") << "" << 0 << true;
    }

    void abbreviationFieldRefusesWhiteSpace()
    {
        QFETCH(QString, proposed);
        QFETCH(int, caret);
        QFETCH(bool, accepted);
        MKTextFieldFormatter formatter(nullptr, beep());
        QCOMPARE(formatter.validate(proposed, caret) == QValidator::Acceptable, accepted);
        // A refusal must beep exactly once and an acceptance must not beep at all.
        QCOMPARE(m_beeps, accepted ? 0 : 1);
    }

    void typedSpaceLeavesTheFieldAsItWas()
    {
        QLineEdit field;
        // The validator is parented to the field, so Qt deletes it along with the field.
        field.setValidator(new MKTextFieldFormatter(&field, beep()));
        QTest::keyClicks(&field, "ab");
        // QLineEdit drops a keystroke its validator refuses, so the text stays "ab" and one beep
        // is counted.
        QTest::keyClick(&field, Qt::Key_Space);
        QCOMPARE(field.text(), QStringLiteral("ab"));
        QCOMPARE(m_beeps, 1);
        field.selectAll();
        // Clearing the field yields an empty string, which must be accepted without a second beep.
        QTest::keyClick(&field, Qt::Key_Backspace);
        QCOMPARE(field.text(), QString());
        QCOMPARE(m_beeps, 1);
    }

    void captionNamesGroupOrShortcut()
    {
        QCOMPARE(NameLabelFormatters::transformedValue(true), QStringLiteral("Group Name:"));
        QCOMPARE(NameLabelFormatters::transformedValue(false), QStringLiteral("Shortcut:"));
    }

    void applicationListShowsForRulesThatNameApplications_data()
    {
        QTest::addColumn<QVariant>("rule");
        QTest::addColumn<bool>("hidden");
        // Only rules 1 and 2 name applications, so only they show the list. The other values and
        // an empty QVariant hide it.
        QTest::newRow("0 all") << QVariant(0) << true;
        QTest::newRow("1 all but") << QVariant(1) << false;
        QTest::newRow("2 only") << QVariant(2) << false;
        QTest::newRow("3 off") << QVariant(3) << true;
        QTest::newRow("none") << QVariant() << true;
    }

    void applicationListShowsForRulesThatNameApplications()
    {
        QFETCH(QVariant, rule);
        QFETCH(bool, hidden);
        // transformedValue reports whether the list is hidden, not whether it is shown.
        QCOMPARE(TableAppListTransformer::transformedValue(rule), hidden);
    }

    void segmentsShareTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("segments");
        QTest::addColumn<int>("segmentWidth");
        // The widths are exact expectations for the given control width. The row with no segments
        // also checks that selectedSegment then reports -1.
        QTest::newRow("300 and 4") << 300 << 4 << 73;
        QTest::newRow("100 and 3") << 100 << 3 << 31;
        QTest::newRow("none") << 300 << 0 << 0;
    }

    void segmentsShareTheWidth()
    {
        QFETCH(int, width);
        QFETCH(int, segments);
        QFETCH(int, segmentWidth);
        AutosizingSegmented control;
        for (int i = 0; i < segments; ++i)
            control.addSegment(QString::number(i), QString::number(i));
        control.resize(width, 24);
        // Showing the control lets its layout place the segments before their widths are read.
        control.show();
        for (int i = 0; i < segments; ++i)
            QCOMPARE(control.segment(i)->width(), segmentWidth);
        // With segments present the first one is expected to start selected, and with none the
        // selection is -1.
        QCOMPARE(control.selectedSegment(), segments ? 0 : -1);
    }

    // The segments share the width equally: at its size hint each has the room its own text needs.
    void theSizeHintGivesEachSegmentItsText()
    {
        AutosizingSegmented control;
        // One long label sits between two short ones, so equal sharing at the size hint must still
        // leave the middle segment room for its text.
        for (const char *label : { "L", "Justify both edges", "C" })
            control.addSegment(label, label);
        control.resize(control.sizeHint());
        control.show();
        for (int i = 0; i < 3; ++i)
            QVERIFY(control.segment(i)->width() >= control.segment(i)->sizeHint().width());
    }

    void cutOffCellShowsItsTextInALargeFrame_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        // Two hundred 'w' characters cannot fit in a 120-pixel-wide list while a single one can,
        // so only the first row should raise the frame.
        QTest::newRow("cut off") << QString(200, u'w') << true;
        QTest::newRow("fits") << "w" << false;
    }

    void cutOffCellShowsItsTextInALargeFrame()
    {
        QFETCH(QString, text);
        QFETCH(bool, shown);
        // For an 80 by 16 cell at (10, 20), the frame keeps the corner (10, 20) and grows to 300
        // by 100.
        QCOMPARE(LargeToolTipCell::expansionFrameWithFrame(QRect(10, 20, 80, 16)), QRect(10, 20, 300, 100));
        QListWidget list;
        list.resize(120, 100);
        list.setItemDelegate(new LargeToolTipCell(&list));
        list.addItem(text);
        list.show();
        // The list must be exposed before the item's rectangle and global positions are read.
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        const QRect rect = list.visualItemRect(list.item(0));
        // A ToolTip help event at the item's centre, carrying its global position, is what the
        // view passes to the delegate to decide on the frame.
        QHelpEvent help(QEvent::ToolTip, rect.center(), list.viewport()->mapToGlobal(rect.center()));
        QApplication::sendEvent(list.viewport(), &help);
        const QLabel *frame = expansionFrame();
        // A null frame counts as not shown, which covers the case where no cell has created it
        // yet.
        QCOMPARE(frame && frame->isVisible(), shown);
        if (!shown)
            return;
        QCOMPARE(frame->size(), QSize(300, 100));
        // The frame's top-left must line up with the cell's top-left in global coordinates.
        QCOMPARE(frame->geometry().topLeft(), list.viewport()->mapToGlobal(rect.topLeft()));
        // A click on the cell must hide the frame again.
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, rect.center());
        QVERIFY(!frame->isVisible());
    }

    void comboBoxListOpensAndCloses()
    {
        QComboBox box;
        box.addItems({ "a", "b" });
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        MYExpansionAPI::setExpanded(&box, true);
        // The expanded state may only change after events are processed, hence the polling
        // QTRY_VERIFY.
        QTRY_VERIFY(MYExpansionAPI::isExpanded(&box));
        MYExpansionAPI::setExpanded(&box, false);
        QTRY_VERIFY(!MYExpansionAPI::isExpanded(&box));
    }
};

// The moc include supplies the Q_OBJECT code for a class defined in a .cpp file.
TALLOWFEN_TEST_MAIN(FormattersTest)
#include "tst_formatters.moc"
