#pragma once

#include <QList>
#include <QWidget>

class QButtonGroup;
class QToolButton;

// A row of exclusive segments that share the control's width equally: each is
// (width - 2 x segments) / segments wide, whatever its label.
class AutosizingSegmented : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SegmentGap = 2;

    explicit AutosizingSegmented(QWidget *parent = nullptr);

    // Adds a segment with its label and accessible name; the first one added is selected.
    QToolButton *addSegment(const QString &label, const QString &accessibleName);
    int segmentCount() const { return int(m_segments.size()); }
    QToolButton *segment(int index) const { return m_segments.value(index); }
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
    QList<QToolButton *> m_segments;
    QButtonGroup *m_group;
};
