/*
 * Draws one popup button and tracks its press. The constructor places it at the frame, sets its
 * title and accessible name, and keeps it from taking focus. Each paint fills a rounded rectangle
 * with the current background and draws the title with attributes read afresh from the settings
 * holder. A press switches the background to PushedColor and marks the button pushed before the
 * base class sees the press. A release clears the mark before the base class handles it and may
 * emit clicked.
 */
#include "IOSMenuButton.h"

#include "model/ButtonTextMetrics.h"
#include "model/IOSMenuSettingsHolder.h"

#include <QPainter>
#include <QPainterPath>

namespace {
const QColor PushedColor = QColor::fromRgbF(0, 0.2f, 0, 1);
} // namespace

IOSMenuButton::IOSMenuButton(const QRectF &frame, const QString &title, QWidget *parent)
    : QAbstractButton(parent)
    , m_background(IOSMenuSettingsHolder::commonHolder().trueButtonColor())
{
    setGeometry(frame.toRect());
    setText(title);
    setAccessibleName(title);
    setFocusPolicy(Qt::NoFocus);
}

IOSMenuButton::TitleAttributes IOSMenuButton::defaultAttributes()
{
    const IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
    return { holder.textColor(), Qt::AlignCenter,
        ButtonTextMetrics::font(IOSMenuSettingsHolder::fontSizeForType(holder.buttonSizeType())) };
}

void IOSMenuButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect(), CornerRadius, CornerRadius);
    painter.fillPath(shape, m_background);
    const TitleAttributes attributes = defaultAttributes();
    painter.setPen(attributes.foreground);
    painter.setFont(attributes.font);
    painter.drawText(rect(), int(attributes.alignment), text());
}

void IOSMenuButton::mousePressEvent(QMouseEvent *event)
{
    m_background = PushedColor;
    m_isPushed = true;
    // Repaints so the new background shows at once.
    update();
    QAbstractButton::mousePressEvent(event);
}

void IOSMenuButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_isPushed = false;
    QAbstractButton::mouseReleaseEvent(event);
}
