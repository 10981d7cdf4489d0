/*
 * Tests the About window's placement arithmetic and lifetime, and the progress controller's sheet.
 * Two static helpers place the About window: one gives a bottom-up rectangle inside a visible
 * size, the other turns that into a top-down rectangle on the screen. The progress tests share one
 * controller singleton, so each test closes whatever it starts. The sheet is reused from run to
 * run and moves under whichever window the next start names.
 */
#include "Controls.h"
#include "TestMain.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/aboutTranImage.h"
#include "ui/widgets/CustomWindow.h"
#include "ui/widgets/ProgressController.h"

#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QProgressBar>

class WindowBasesTest : public QObject
{
    Q_OBJECT

    // A bar without a range is the busy bar that keeps moving.
    static bool barMoves(ProgressController &progress)
    {
        // Only the maximum is read. After a close the test expects it to be nonzero, so closing
        // has to give the bar a real range again.
        return Controls::named<QProgressBar>(progress.modalWindow(), "progBar")->maximum() == 0;
    }

private slots:
    void aboutWindowSitsAtTwoThirdsOfTheHeight_data()
    {
        QTest::addColumn<QSizeF>("visible");
        QTest::addColumn<QRect>("bottomUp");
        // Worked numbers for a 400x300 window: x = (1440 - 400) / 2 = 520 and y = (900 - 300) * 2
        // / 3 = 400. A one-point inset on each side gives 521,401 and a size of 398x298. With a
        // height of 877, y = 384.67, which rounds down to 384 and becomes 385 after the inset. The
        // far edge, 684.67, rounds up to 685 and becomes 684, so the height is 299.
        QTest::newRow("whole points") << QSizeF(1440, 900) << QRect(521, 401, 398, 298);
        // The origin rounds down and the far edge up before the inset.
        QTest::newRow("fractions") << QSizeF(1440, 877) << QRect(521, 385, 398, 299);
    }

    void aboutWindowSitsAtTwoThirdsOfTheHeight()
    {
        QFETCH(QSizeF, visible);
        QFETCH(QRect, bottomUp);
        QCOMPARE(AboutWindow::bottomUpContentRect(QSizeF(400, 300), visible), bottomUp);
    }

    void aboutWindowOnTheScreenCountsFromTheTop_data()
    {
        QTest::addColumn<QRect>("visible");
        QTest::addColumn<QRect>("expected");
        // The top-down y is the bottom-up one flipped inside the visible area and then offset by
        // its top: 900 - 401 - 298 = 201, plus 28 below a panel.
        QTest::newRow("at the origin") << QRect(0, 0, 1440, 900) << QRect(521, 900 - 401 - 298, 398, 298);
        // A panel above the free area moves the window down with it.
        QTest::newRow("below a panel")
            << QRect(0, 28, 1440, 900) << QRect(521, 28 + 900 - 401 - 298, 398, 298);
    }

    void aboutWindowOnTheScreenCountsFromTheTop()
    {
        QFETCH(QRect, visible);
        QFETCH(QRect, expected);
        QCOMPARE(AboutWindow::contentRect(QSizeF(400, 300), visible), expected);
    }

    void aboutWindowClosesAtTheFirstPress()
    {
        // A QPointer clears itself when the window is deleted, so the test can see the window go.
        QPointer<CustomWindow> window = AboutWindow::open();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        auto *picture = window->findChild<aboutTranImage *>();
        QVERIFY(picture);
        QVERIFY(!picture->aboutImage().isNull()); // the picture is a resource of the program
        QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);

        // The press hides the window at once. Deletion happens only once events are processed, so
        // the next check waits on the event loop until the pointer clears.
        QTest::mousePress(picture, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!window->isVisible());
        QTRY_VERIFY(!window); // nothing is kept for the next one
    }

    void eachAboutCallMakesANewWindow()
    {
        QPointer<CustomWindow> first = AboutWindow::open();
        QPointer<CustomWindow> second = AboutWindow::open();
        // Two calls give two distinct live windows, so nothing is shared between them.
        QVERIFY(first && second && first != second);
        first->close();
        second->close();
    }

    void progressSheetCoversTheWindowWhileItRuns()
    {
        QMainWindow main;
        main.show();
        // This is a process-wide singleton, so its state carries from one test to the next unless
        // each test closes it.
        ProgressController &progress = ProgressController::controller();
        progress.startWithTitle("Backing up", &main);
        QWidget *sheet = progress.modalWindow();
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->parentWidget(), &main);
        // Window modality blocks input only to the parent main window, not to the whole
        // application.
        QCOMPARE(sheet->windowModality(), Qt::WindowModal);
        QCOMPARE(sheet->findChild<QLabel *>("titleField")->text(), QString("Backing up"));
        QVERIFY(barMoves(progress));

        progress.close();
        QVERIFY(!sheet->isVisible());
        // Closing leaves the bar in a determinate range.
        QVERIFY(!barMoves(progress));

        // The same sheet serves the next run.
        progress.startWithTitle("Restoring", &main);
        // The second start reuses the same widget; it is not rebuilt.
        QCOMPARE(progress.modalWindow(), sheet);
        QVERIFY(sheet->isVisible());
        QCOMPARE(sheet->findChild<QLabel *>("titleField")->text(), QString("Restoring"));
        progress.close();
    }

    void progressSheetOutlivesTheWindowItCovered()
    {
        ProgressController &progress = ProgressController::controller();
        {
            // This window is destroyed while the sheet is still started on it. The next start must
            // still return a usable sheet.
            QMainWindow main;
            progress.startWithTitle("Signing in", &main);
        }
        // The second start must move the sheet under this window and make the bar busy again.
        QMainWindow other;
        progress.startWithTitle("Again", &other);
        QCOMPARE(progress.modalWindow()->parentWidget(), &other);
        QVERIFY(barMoves(progress));
        progress.close();
    }
};

TALLOWFEN_TEST_MAIN(WindowBasesTest)
#include "tst_windowbases.moc"
