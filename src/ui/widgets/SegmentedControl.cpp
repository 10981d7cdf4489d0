#include "SegmentedControl.h"

#include <QHBoxLayout>
#include <QToolButton>

SegmentedControl::SegmentedControl(const QString &accessibleName, const QStringList &titles, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(accessibleName);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new QToolButton;
        button->setText(titles.at(i));
        button->setAccessibleName(accessibleName + QLatin1Char(' ') + titles.at(i));
        button->setCheckable(true);
        button->setFocusPolicy(Qt::StrongFocus);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        connect(button, &QToolButton::clicked, this, [this, i] {
            setSelectedSegment(i);
            emit segmentClicked(i);
        });
        m_segments << button;
        layout->addWidget(button);
    }
}

int SegmentedControl::selectedSegment() const
{
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments.at(i)->isChecked())
            return i;
    }
    return -1;
}

void SegmentedControl::setSelectedSegment(int segment)
{
    if (segment < 0 || segment >= m_segments.size())
        return;
    // A click on the selected segment would otherwise unselect it.
    for (int i = 0; i < m_segments.size(); ++i)
        m_segments.at(i)->setChecked(i == segment);
}

QAbstractButton *SegmentedControl::segment(int index) const
{
    return m_segments.value(index);
}
