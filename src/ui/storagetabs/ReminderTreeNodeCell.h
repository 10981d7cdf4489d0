#pragma once

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the rows of the Reminders tab's lists: a list after a folder, a
// reminder after a dot (green for a stored reminder, grey for one that holds
// only text), anything else as its text alone.
class ReminderTreeNodeCell : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit ReminderTreeNodeCell(QObject *parent = nullptr);

    // The icon of the row; null for a row that shows none.
    QPixmap iconFor(const QModelIndex &index) const;

    void paint(
        QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QPixmap m_folder;
    QPixmap m_dot;
    QPixmap m_greenDot;
};
