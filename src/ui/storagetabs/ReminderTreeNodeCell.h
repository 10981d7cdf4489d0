#pragma once

#include "ui/widgets/IconListCell.h"

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws the rows of the Reminders tab's lists: a list after a folder, a
// reminder after a dot (green for a stored reminder, grey for one that holds
// only text), anything else as its text alone.
class ReminderTreeNodeCell : public IconListCell<QStyledItemDelegate>
{
public:
    explicit ReminderTreeNodeCell(QObject *parent = nullptr);

    QPixmap iconFor(const QModelIndex &index) const override;

private:
    ListCellGeometry::NodeIcons m_icons;
};
