#pragma once

#include <QWidget>

class QToolButton;
class SegmentSelection;

// A row of exclusive segments that share the control's width equally: each is
// (width - 2 x segments) / segments wide, whatever its label. Each segment takes
// the focus in turn; Space selects it.
class AutosizingSegmented : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SegmentGap = 2;

    explicit AutosizingSegmented(QWidget *parent = nullptr);

    // Adds a segment with its label and accessible name; the first one added is selected.
    QToolButton *addSegment(const QString &label, const QString &accessibleName);
    int segmentCount() const;
    QToolButton *segment(int index) const;
    int selectedSegment() const;
    void setSelectedSegment(int index);

    void resizeSegments();
    QSize sizeHint() const override;

signals:
    // A segment was clicked.
    void segmentSelected(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    SegmentSelection *m_selection;
};
