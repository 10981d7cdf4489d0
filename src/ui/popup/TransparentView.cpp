#include "TransparentView.h"

#include <QPaintEvent>
#include <QPainter>

TransparentView::TransparentView(QWidget *parent)
    : QWidget(parent)
{ }

void TransparentView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
}
