#include "ReminderTreeNodeCell.h"

#include "model/ReminderTreeModel.h"
#include "ui/widgets/ListCellGeometry.h"

ReminderTreeNodeCell::ReminderTreeNodeCell(QObject *parent)
    : IconListCell(parent)
    , m_folder(ListCellGeometry::picture(QStringLiteral("folder.png")))
    , m_dot(ListCellGeometry::picture(QStringLiteral("dot.png")))
    , m_greenDot(ListCellGeometry::picture(QStringLiteral("dot_green.png")))
{ }

QPixmap ReminderTreeNodeCell::iconFor(const QModelIndex &index) const
{
    using Kind = ReminderTreeModel::Kind;
    switch (Kind(index.data(ReminderTreeModel::KindRole).toInt())) {
    case Kind::List:
        return m_folder;
    case Kind::PlainReminder:
        return m_dot;
    case Kind::StoredReminder:
        return m_greenDot;
    case Kind::Other:
        break;
    }
    return {};
}
