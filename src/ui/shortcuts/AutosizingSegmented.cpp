#include "AutosizingSegmented.h"

#include <QButtonGroup>
#include <QToolButton>

AutosizingSegmented::AutosizingSegmented(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, &AutosizingSegmented::segmentSelected);
}

QToolButton *AutosizingSegmented::addSegment(const QString &label, const QString &accessibleName)
{
    auto *segment = new QToolButton(this);
    segment->setText(label);
    segment->setAccessibleName(accessibleName);
    segment->setCheckable(true);
    segment->setChecked(m_segments.isEmpty());
    m_group->addButton(segment, int(m_segments.size()));
    m_segments.append(segment);
    resizeSegments();
    updateGeometry();
    return segment;
}

int AutosizingSegmented::selectedSegment() const
{
    return m_group->checkedId();
}

void AutosizingSegmented::setSelectedSegment(int index)
{
    if (QToolButton *chosen = segment(index))
        chosen->setChecked(true);
}

void AutosizingSegmented::resizeSegments()
{
    if (m_segments.isEmpty())
        return;
    const int count = int(m_segments.size());
    const int width = (this->width() - SegmentGap * count) / count;
    for (int i = 0; i < count; ++i)
        m_segments.at(i)->setGeometry(i * (width + SegmentGap), 0, width, height());
}

// The segments share the width equally, so each needs the room of the widest.
QSize AutosizingSegmented::sizeHint() const
{
    QSize widest(0, 0);
    for (const QToolButton *segment : m_segments)
        widest = widest.expandedTo(segment->sizeHint());
    return { int(m_segments.size()) * (widest.width() + SegmentGap), widest.height() };
}

void AutosizingSegmented::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    resizeSegments();
}
