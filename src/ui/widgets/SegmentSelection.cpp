/*
 * Keeps a one-of-many selection among tool buttons it creates on a row, without a button group.
 * Each click selects its segment by index and reports it; setSelectedSegment unchecks every other
 * segment.
 */
#include "SegmentSelection.h"

#include <QToolButton>

SegmentSelection::SegmentSelection(QWidget *row)
    : QObject(row)
    , m_row(row)
{ }

QToolButton *SegmentSelection::addSegment(const QString &title, const QString &accessibleName)
{
    auto *button = new QToolButton(m_row);
    button->setText(title);
    button->setAccessibleName(accessibleName);
    button->setCheckable(true);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // The index is the segment's position when it was added, so the click handler reports the same
    // number that segment() takes.
    const int index = int(m_segments.size());
    connect(button, &QToolButton::clicked, this, [this, index] {
        setSelectedSegment(index);
        emit segmentClicked(index);
    });
    m_segments << button;
    return button;
}

int SegmentSelection::segmentCount() const
{
    return int(m_segments.size());
}

QToolButton *SegmentSelection::segment(int index) const
{
    // QList::value() gives null for an index out of range.
    return m_segments.value(index);
}

int SegmentSelection::selectedSegment() const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments.at(i)->isChecked())
            return i;
    }
    return -1;
}

void SegmentSelection::setSelectedSegment(int segment)
{
    if (segment < 0 || segment >= m_segments.size())
        return;
    // A click on the selected segment would otherwise unselect it.
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments.at(i)->setChecked(i == segment);
}
