/*
 * Hosts at most one row widget, placed inside a TransparentView that fills the window edge to
 * edge. showRow reparents the row into the view, captures the screen under the target rectangle as
 * backdrop, and then moves, shows and raises the window. removeRow hides both and detaches the
 * row.
 */
#include "TransparentWindow.h"

#include "ui/popup/TransparentView.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

TransparentWindow::TransparentWindow()
    : QWidget(nullptr,
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_view(new TransparentView(this))
{
    setWindowTitle(Title);
    setAccessibleName(Title);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void TransparentWindow::showRow(QWidget *row, const QRect &geometry)
{
    // A different row shown earlier is only hidden and stays parented to the view; only removeRow
    // detaches a row.
    if (m_row && m_row != row)
        m_row->hide();
    m_row = row;
    row->setParent(m_view);
    row->move(0, 0);
    row->show();
    m_view->setBackdrop(backdropAt(geometry));
    setGeometry(geometry);
    show();
    raise();
}

void TransparentWindow::removeRow(QWidget *row)
{
    if (row != m_row)
        return;
    m_row = nullptr;
    hide();
    row->hide();
    row->setParent(nullptr); // its controller owns it, and may outlive this window at quit
}

// The screen is read before this window moves; where it is shown already, its own backdrop stands for
// what lies beneath it.
QPixmap TransparentWindow::backdropAt(const QRect &geometry) const
{
    QScreen *screen = QGuiApplication::screenAt(geometry.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // grabWindow takes coordinates relative to the screen, so the desktop rectangle is shifted by
    // the screen's origin: a rectangle at (2000,100) on a screen starting at (1920,0) is grabbed
    // from (80,100).
    const QPoint origin = geometry.topLeft() - screen->geometry().topLeft();
    QPixmap backdrop = screen->grabWindow(0, origin.x(), origin.y(), geometry.width(), geometry.height());
    if (backdrop.isNull() || !isVisible())
        return backdrop;
    QPainter painter(&backdrop);
    // The previous backdrop is painted where this window now stands, relative to the new
    // rectangle, covering the part of the grab that shows the window itself.
    painter.drawPixmap(pos() - geometry.topLeft(), m_view->backdrop());
    return backdrop;
}
