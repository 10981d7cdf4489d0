/*
 * A borderless horizontal row of segments whose selection a SegmentSelection keeps. The control
 * only lays the segments out, forwards their clicks as its own signal and passes selection calls
 * through.
 */
#include "SegmentedControl.h"

#include "ui/widgets/SegmentSelection.h"

#include <QHBoxLayout>
#include <QToolButton>

SegmentedControl::SegmentedControl(const QString &accessibleName, const QStringList &titles, QWidget *parent)
    : QWidget(parent)
    , m_selection(new SegmentSelection(this))
{
    setAccessibleName(accessibleName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (const QString &title : titles)
        layout->addWidget(m_selection->addSegment(title, accessibleName + QLatin1Char(' ') + title));
    connect(m_selection, &SegmentSelection::segmentClicked, this, &SegmentedControl::segmentClicked);
}

int SegmentedControl::selectedSegment() const
{
    return m_selection->selectedSegment();
}

void SegmentedControl::setSelectedSegment(int segment)
{
    m_selection->setSelectedSegment(segment);
}

QAbstractButton *SegmentedControl::segment(int index) const
{
    return m_selection->segment(index);
}
