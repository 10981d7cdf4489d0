#pragma once

#include <QList>
#include <QObject>

class QToolButton;
class QWidget;

// The segments of a row of buttons of which one at a time is selected, and that selection. The segments keep
// it themselves: a QButtonGroup would take every segment but the focused one out of the Tab chain, and its
// arrow keys skip those, so the keyboard could reach no other. Each segment takes the focus in turn; Space
// selects it.
class SegmentSelection : public QObject
{
    Q_OBJECT

public:
    // The segments become children of the row, in the order of the Tab chain.
    explicit SegmentSelection(QWidget *row);

    // Adds a segment, not selected, with its label and its name for a screen reader.
    QToolButton *addSegment(const QString &title, const QString &accessibleName);
    int segmentCount() const;
    QToolButton *segment(int index) const;
    // The selected segment, -1 while none is.
    int selectedSegment() const;
    // Selects the segment without sending segmentClicked(); a segment the row does not have changes nothing.
    void setSelectedSegment(int segment);

signals:
    // The user chose the segment.
    void segmentClicked(int segment);

private:
    QWidget *m_row;
    QList<QToolButton *> m_segments;
};
