/*
 * A frameless, always-on-top window dragged by any point pressed in it.
 */
#include "CustomWindow.h"

#include <QMouseEvent>

CustomWindow::CustomWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Drawn fully, but what the picture leaves transparent shows through.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowOpacity(1.0);
}

void CustomWindow::mousePressEvent(QMouseEvent *event)
{
    m_initialLocation = event->position().toPoint();
}

void CustomWindow::mouseMoveEvent(QMouseEvent *event)
{
    // Moving by the pointer's offset from the press point keeps the grabbed spot under the
    // pointer.
    if (event->buttons() & Qt::LeftButton)
        move(pos() + event->position().toPoint() - m_initialLocation);
}
