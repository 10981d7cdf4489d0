#include "aboutTranImage.h"

#include <QMouseEvent>
#include <QPainter>

aboutTranImage::aboutTranImage(const QImage &image, QWidget *parent)
    : QWidget(parent)
    , m_aboutImage(image)
{ }

void aboutTranImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(rect(), Qt::transparent);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), m_aboutImage);
}

// A press is a click of count one; a double click arrives as its own event.
void aboutTranImage::mousePressEvent(QMouseEvent *event)
{
    window()->close();
    QWidget::mousePressEvent(event);
}
