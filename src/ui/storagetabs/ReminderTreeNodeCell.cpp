/*
 * Picks each row's icon from the model's kind role: a folder for a list, a dot or green dot for a
 * reminder; kind Other gets an empty pixmap, so the row shows text alone.
 */
#include "ReminderTreeNodeCell.h"

#include "model/ReminderTreeModel.h"
#include "ui/widgets/ListCellGeometry.h"

ReminderTreeNodeCell::ReminderTreeNodeCell(QObject *parent)
    : IconListCell(parent)
{ }

QPixmap ReminderTreeNodeCell::iconFor(const QModelIndex &index) const
{
    using Kind = ReminderTreeModel::Kind;
    switch (Kind(index.data(ReminderTreeModel::KindRole).toInt())) {
    case Kind::List:
        return m_icons.folder;
    case Kind::PlainReminder:
        return m_icons.dot;
    case Kind::StoredReminder:
        return m_icons.greenDot;
    case Kind::Other:
        break;
    }
    return {};
}
