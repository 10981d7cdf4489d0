#pragma once

#include <QList>
#include <QWidget>

class QAbstractButton;
class QToolButton;

// A row of buttons of which one at a time is selected, like the tabs of a
// small tab bar. Each segment takes the focus in turn; Space selects it.
class SegmentedControl : public QWidget
{
    Q_OBJECT

public:
    SegmentedControl(const QString &accessibleName, const QStringList &titles, QWidget *parent = nullptr);

    // The selected segment, -1 while none is.
    int selectedSegment() const;
    // Selects the segment without sending segmentClicked().
    void setSelectedSegment(int segment);
    QAbstractButton *segment(int index) const;

signals:
    // The user chose the segment.
    void segmentClicked(int segment);

private:
    // The segments keep their one selection themselves: a QButtonGroup would take every segment but the
    // focused one out of the Tab chain, and its arrow keys skip those, so the keyboard could reach no other.
    QList<QToolButton *> m_segments;
};
