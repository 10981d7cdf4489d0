#pragma once

#include <QWidget>

class QAbstractButton;
class SegmentSelection;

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
    SegmentSelection *m_selection;
};
