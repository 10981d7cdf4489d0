#pragma once

#include <QLabel>
#include <QPointer>
#include <QStyledItemDelegate>

// A list cell whose text, when cut off, is shown whole in a 300 x 100 frame over the cell while the pointer
// rests on it: plain text as it stands, styled text with its style.
class LargeToolTipCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    static constexpr QSize ExpansionSize = QSize(300, 100);

    explicit LargeToolTipCell(QObject *parent = nullptr);
    ~LargeToolTipCell() override;

    // Where the frame stands, for a cell at cellFrame.
    static QRect expansionFrameWithFrame(const QRect &cellFrame);

    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
        const QModelIndex &index) override;

protected:
    // Hides the frame once the pointer leaves the cell or the list is used.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool isCutOff(const QStyleOptionViewItem &option, const QModelIndex &index, const QWidget *view) const;
    // Shows the value at the frame; false for a value that is no text.
    bool drawWithExpansionFrame(const QRect &frame, QWidget *view, const QVariant &value);

    QPointer<QLabel> m_frame;
    QRect m_cell;
    QPointer<QWidget> m_viewport;
};
