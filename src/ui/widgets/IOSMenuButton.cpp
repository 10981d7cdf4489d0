/*
 * Builds and draws the rounded buttons of the selection popup from the shared settings holder.
 * fillRow empties a row widget, asks the holder for each title's size, places the buttons left to
 * right with buttonFrames and resizes the row to fit them. Each button paints its background
 * colour, then its title with the attributes defaultAttributes reads at paint time, so a settings
 * change shows at the next repaint. A press switches the background to the pushed colour and sets
 * the pushed flag; a release clears the flag.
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

QList<QRectF> IOSMenuButton::buttonFrames(const QList<QSizeF> &sizes)
{
    QList<QRectF> frames;
    qreal x = 0;
    for (const QSizeF &size : sizes) {
        frames << QRectF(QPointF(x, 0), size);
        // Each frame starts one pixel past the previous one's right edge: widths 40 and 30 give
        // frames at x 0 and x 41.
        x += size.width() + 1;
    }
    return frames;
}

QList<IOSMenuButton *> IOSMenuButton::fillRow(QWidget *row, const QStringList &titles)
{
    // Only direct child widgets are deleted, so the row is empty before the new buttons go in.
    qDeleteAll(row->findChildren<QWidget *>(Qt::FindDirectChildrenOnly));
    const int sizeType = IOSMenuSettingsHolder::commonHolder().buttonSizeType();
    QList<QSizeF> sizes;
    for (const QString &title : titles)
        sizes << IOSMenuSettingsHolder::buttonSizeForType(sizeType, title);
    const QList<QRectF> frames = buttonFrames(sizes);
    QList<IOSMenuButton *> buttons;
    for (int i = 0; i < frames.size(); ++i) {
        buttons << new IOSMenuButton(frames.at(i), titles.at(i), row);
        // The row may be on the screen already (the settings' preview), where a new child stays hidden.
        buttons.last()->show();
    }
    // QRectF::right() is x plus width, so widths 40 and 30 end at 71 and the row becomes 72 wide;
    // its height is the holder's size for an empty title.
    const qreal width = frames.isEmpty() ? 0 : frames.last().right() + 1;
    row->resize(
        QSizeF(width, IOSMenuSettingsHolder::buttonSizeForType(sizeType, QString()).height()).toSize());
    return buttons;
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
    update();
    QAbstractButton::mousePressEvent(event);
}

void IOSMenuButton::mouseReleaseEvent(QMouseEvent *event)
{
    m_isPushed = false;
    QAbstractButton::mouseReleaseEvent(event);
}
