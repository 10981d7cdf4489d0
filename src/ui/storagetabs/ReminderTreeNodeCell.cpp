#include "ReminderTreeNodeCell.h"

#include "model/ReminderTreeModel.h"
#include "ui/widgets/ListCellGeometry.h"

ReminderTreeNodeCell::ReminderTreeNodeCell(QObject *parent)
    : QStyledItemDelegate(parent)
    , m_folder(QStringLiteral(":/images/folder.png"))
    , m_dot(QStringLiteral(":/images/dot.png"))
    , m_greenDot(QStringLiteral(":/images/dot_green.png"))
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

void ReminderTreeNodeCell::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    ListCellGeometry::paint(painter, row, iconFor(index));
}

QSize ReminderTreeNodeCell::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    return ListCellGeometry::sizeHint(QStyledItemDelegate::sizeHint(option, index), !iconFor(index).isNull());
}
