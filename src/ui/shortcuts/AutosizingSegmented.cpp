/*
 * Lays out the buttons of a SegmentSelection side by side at equal widths, forwarding selection
 * calls to it and re-emitting its segmentClicked as segmentSelected. Each addition and each resize
 * runs resizeSegments, which sets every button's geometry directly.
 */
#include "AutosizingSegmented.h"

#include "ui/widgets/SegmentSelection.h"

#include <QToolButton>

AutosizingSegmented::AutosizingSegmented(QWidget *parent)
    : QWidget(parent)
    , m_selection(new SegmentSelection(this))
{
    connect(m_selection, &SegmentSelection::segmentClicked, this, &AutosizingSegmented::segmentSelected);
}

QToolButton *AutosizingSegmented::addSegment(const QString &label, const QString &accessibleName)
{
    QToolButton *segment = m_selection->addSegment(label, accessibleName);
    // The first segment added becomes selected, so the control starts with a selection once it has
    // any segment.
    if (segmentCount() == 1)
        setSelectedSegment(0);
    resizeSegments();
    updateGeometry();
    return segment;
}

int AutosizingSegmented::segmentCount() const
{
    return m_selection->segmentCount();
}

QToolButton *AutosizingSegmented::segment(int index) const
{
    return m_selection->segment(index);
}

int AutosizingSegmented::selectedSegment() const
{
    return m_selection->selectedSegment();
}

void AutosizingSegmented::setSelectedSegment(int index)
{
    m_selection->setSelectedSegment(index);
}

void AutosizingSegmented::resizeSegments()
{
    const int count = segmentCount();
    // Returns early with no segments, which would divide by zero.
    if (count == 0)
        return;
    // Equal shares after one gap per segment: width 200 with 3 segments gives (200 - 6) / 3 = 64,
    // at x 0, 66 and 132. The integer division's remainder stays unused at the right.
    const int width = (this->width() - SegmentGap * count) / count;
    for (int i = 0; i < count; ++i)
        segment(i)->setGeometry(i * (width + SegmentGap), 0, width, height());
}

// The segments share the width equally, so each needs the room of the widest.
QSize AutosizingSegmented::sizeHint() const
{
    QSize widest(0, 0);
    for (int i = 0; i < segmentCount(); ++i)
        widest = widest.expandedTo(segment(i)->sizeHint());
    // Mirrors the layout: count segments, each as wide as the widest hint plus one gap.
    return { segmentCount() * (widest.width() + SegmentGap), widest.height() };
}

void AutosizingSegmented::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeSegments();
}
