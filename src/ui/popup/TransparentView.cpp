/*
 * Holds one backdrop pixmap and repaints the view with it; setting a new backdrop only stores it
 * and schedules a repaint.
 */
#include "TransparentView.h"

#include <QPaintEvent>
#include <QPainter>

TransparentView::TransparentView(QWidget *parent)
    : QWidget(parent)
{ }

void TransparentView::setBackdrop(const QPixmap &backdrop)
{
    m_backdrop = backdrop;
    update();
}

void TransparentView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Source mode replaces pixels, alpha included, so the fill truly clears the area instead of
    // blending over what was there.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(event->rect(), Qt::transparent);
    if (!m_backdrop.isNull())
        painter.drawPixmap(0, 0, m_backdrop);
}
