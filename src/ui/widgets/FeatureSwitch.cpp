/*
 * Paints a checkable button as a rounded track with a round knob from three size constants,
 * reading only the checked, enabled and focus states.
 */
#include "FeatureSwitch.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

constexpr int TrackWidth = 40;
constexpr int TrackHeight = 22;
constexpr int KnobMargin = 3;

} // namespace

FeatureSwitch::FeatureSwitch(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

FeatureSwitch::FeatureSwitch(const QString &accessibleName, QWidget *parent)
    : FeatureSwitch(parent)
{
    setAccessibleName(accessibleName);
    setToolTip(accessibleName);
}

QSize FeatureSwitch::sizeHint() const
{
    // The 40×22 track plus two pixels on each side: 44×26.
    return { TrackWidth + 4, TrackHeight + 4 };
}

bool FeatureSwitch::hitButton(const QPoint &pos) const
{
    // Any point in the widget toggles it, margins around the track included.
    return rect().contains(pos);
}

void FeatureSwitch::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Centring the track keeps the switch in the middle of a widget larger than its hint.
    const QRectF track = QRectF(0, 0, TrackWidth, TrackHeight)
                             .translated(rect().center() - QPointF(TrackWidth / 2.0, TrackHeight / 2.0));
    const QPalette &colours = palette();
    const QColor trackColour
        = isChecked() ? colours.color(QPalette::Highlight) : colours.color(QPalette::Mid);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isEnabled() ? trackColour : colours.color(QPalette::Disabled, QPalette::Mid));
    painter.drawRoundedRect(track, TrackHeight / 2.0, TrackHeight / 2.0);

    const qreal knobSize = TrackHeight - 2 * KnobMargin;
    // The knob is 22 − 2·3 = 16 across; when checked its left edge sits 3 + 16 = 19 inside the
    // track's right edge, when unchecked 3 inside its left.
    const qreal knobX = isChecked() ? track.right() - KnobMargin - knobSize : track.left() + KnobMargin;
    painter.setBrush(colours.color(QPalette::Base));
    painter.drawEllipse(QRectF(knobX, track.top() + KnobMargin, knobSize, knobSize));

    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
