/*
 * Opens the about picture in a window that deletes itself on close. The window is sized from the
 * picture and placed in the primary screen's available area, centred across, with two thirds of
 * the spare height below it and one third above.
 */
#include "AboutWindow.h"

#include "ui/shell/aboutTranImage.h"
#include "ui/widgets/CustomWindow.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <cmath>

QRect AboutWindow::bottomUpContentRect(const QSizeF &picture, const QSizeF &visible)
{
    const double x = (visible.width() - picture.width()) * 0.5;
    // This works bottom-up: for a 400 × 300 picture in a 1440 × 900 area, x = 520 and y = 600 × 2
    // / 3 = 400.
    const double y = (visible.height() - picture.height()) * 2 / 3;
    // Whole points: the origin rounds down and the far edge up.
    const int left = int(std::floor(x));
    const int bottom = int(std::floor(y));
    const int right = int(std::ceil(x + picture.width()));
    const int top = int(std::ceil(y + picture.height()));
    // Rounding outwards and then shrinking by one point on each side gives (521, 401, 398, 298)
    // for that example.
    return QRect(left, bottom, right - left, top - bottom).adjusted(1, 1, -1, -1);
}

QRect AboutWindow::contentRect(const QSizeF &picture, const QRect &visibleGeometry)
{
    const QRect upwards = bottomUpContentRect(picture, visibleGeometry.size());
    // The result is flipped to top-down: 900 − (401 + 298) = 201 points from the top of the
    // visible area.
    const int fromTop = visibleGeometry.height() - (upwards.y() + upwards.height());
    return QRect(
        visibleGeometry.x() + upwards.x(), visibleGeometry.y() + fromTop, upwards.width(), upwards.height());
}

CustomWindow *AboutWindow::open()
{
    const QImage picture(PictureResource);
    auto *window = new CustomWindow;
    window->setObjectName(WindowName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    auto *view = new aboutTranImage(picture, window);
    view->setGeometry(0, 0, picture.width(), picture.height());
    const QScreen *screen = QGuiApplication::primaryScreen();
    // Without a primary screen, the visible area is an empty rectangle at the origin.
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    window->setGeometry(contentRect(picture.size(), visible));
    window->show();
    window->raise();
    return window;
}
