/*
 * Checks SplitResizeRule on a horizontal splitter with a 6-pixel handle, a 231 limit for the first
 * pane and a 274 limit for the second. The splitter is widened from 800 to 1000 pixels. A pane at
 * its limit keeps its width and only the other pane grows; when both panes are wider than their
 * limits, both grow.
 */
#include "TestMain.h"
#include "ui/widgets/SplitResizeRule.h"

#include <QSplitter>

class SplitResizeRuleTest : public QObject
{
    Q_OBJECT

private slots:
    void aViewAtItsLimitKeepsItsSize_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<bool>("firstKept");
        QTest::addColumn<bool>("secondKept");
        QTest::newRow("the list at its limit: only the editor grows") << 231 << true << false;
        QTest::newRow("both wider: both grow") << 400 << false << false;
        // 800 - 274 - 6 = 520 leaves the second pane exactly 274 wide.
        QTest::newRow("the editor at its limit: only the list grows") << 800 - 274 - 6 << false << true;
    }

    // The Clips tab's limits: the list keeps its size up to 231 wide, the editor side up to 274.
    void aViewAtItsLimitKeepsItsSize()
    {
        QFETCH(int, first);
        QFETCH(bool, firstKept);
        QFETCH(bool, secondKept);
        QSplitter splitter(Qt::Horizontal);
        splitter.setHandleWidth(6);
        splitter.addWidget(new QWidget);
        splitter.addWidget(new QWidget);
        new SplitResizeRule(&splitter, 231, 274);
        splitter.resize(800, 300);
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        // The two sizes must add up to 800 - 6 = 794; a first pane of 231, for example, leaves 563
        // for the second.
        splitter.setSizes({ first, 800 - 6 - first });
        const QList<int> before = splitter.sizes();

        splitter.resize(1000, 300);
        // The rule may apply its sizes after the resize event, so the test waits until the two
        // panes fill 994 pixels before comparing them.
        QTRY_COMPARE(splitter.sizes().at(0) + splitter.sizes().at(1), 1000 - 6);
        QCOMPARE(splitter.sizes().at(0) == before.at(0), firstKept);
        QCOMPARE(splitter.sizes().at(1) == before.at(1), secondKept);
    }
};

TALLOWFEN_TEST_MAIN(SplitResizeRuleTest)
#include "tst_splitresizerule.moc"
