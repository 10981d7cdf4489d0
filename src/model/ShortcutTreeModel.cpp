/*
 * Presents the shortcut dictionary as a one-column item model in which each index carries its
 * parent node as the internal pointer. The dictionary's insert, remove, move, change and reset
 * signals become the model's begin and end calls, so views update row by row. If the dictionary is
 * destroyed, the model resets and every count then reads an empty list.
 */
#include "ShortcutTreeModel.h"

#include <algorithm>

ShortcutTreeModel::ShortcutTreeModel(MDict &dict, QObject *parent)
    : QAbstractItemModel(parent)
    , m_dict(&dict)
{
    connect(&dict, &MDict::nodeAboutToBeInserted, this,
        [this](const ShortcutNode *parent, int row) { beginInsertRows(indexOf(parent), row, row); });
    connect(&dict, &MDict::nodeInserted, this, &ShortcutTreeModel::endInsertRows);
    connect(&dict, &MDict::nodeAboutToBeRemoved, this,
        [this](const ShortcutNode *parent, int row) { beginRemoveRows(indexOf(parent), row, row); });
    connect(&dict, &MDict::nodeRemoved, this, &ShortcutTreeModel::endRemoveRows);
    // A model names the row a moved row lands before, counted before the move.
    connect(&dict, &MDict::nodeAboutToBeMoved, this,
        [this](const ShortcutNode *from, int fromRow, const ShortcutNode *to, int toRow) {
            // Worked case: moving row 1 down to row 3 under the same parent becomes destination 4,
            // the row it lands before in the old numbering. Moving row 3 up to row 1 stays 1.
            const int before = from == to && toRow > fromRow ? toRow + 1 : toRow;
            beginMoveRows(indexOf(from), fromRow, fromRow, indexOf(to), before);
        });
    connect(&dict, &MDict::nodeMoved, this, &ShortcutTreeModel::endMoveRows);
    connect(&dict, &MDict::nodeChanged, this, [this](const ShortcutNode *parent, int row) {
        // The changed row is looked up after the change, under its parent's current index.
        const QModelIndex changed = index(row, 0, indexOf(parent));
        emit dataChanged(changed, changed);
    });
    connect(&dict, &MDict::treeAboutToBeReset, this, &ShortcutTreeModel::beginResetModel);
    connect(&dict, &MDict::treeReset, this, &ShortcutTreeModel::endResetModel);
    // A dictionary dropped under the tree (tests make it anew) leaves it empty.
    connect(&dict, &QObject::destroyed, this, [this] {
        // The reset makes views drop every index, because their internal pointers point into the
        // dictionary's nodes.
        beginResetModel();
        endResetModel();
    });
}

const ShortcutNodeList &ShortcutTreeModel::childrenOf(const ShortcutNode *parent) const
{
    static const ShortcutNodeList none;
    if (parent)
        return parent->childNodes();
    return m_dict ? m_dict->myShortcuts() : none;
}

ShortcutNode::Ptr ShortcutTreeModel::nodeAt(const QModelIndex &index) const
{
    // The internal pointer is the parent node, null at the top level; an out-of-range row gives a
    // null pointer.
    if (!index.isValid())
        return {};
    const auto *parent = static_cast<const ShortcutNode *>(index.internalPointer());
    return childrenOf(parent).value(index.row());
}

QModelIndex ShortcutTreeModel::indexOf(const ShortcutNode::Ptr &node) const
{
    // Only nodes the dictionary holds are resolved; any other node gets the invalid index.
    return m_dict && m_dict->holds(node) ? indexOf(node.get()) : QModelIndex();
}

QModelIndex ShortcutTreeModel::indexOf(const ShortcutNode *node) const
{
    if (!node)
        return {};
    const ShortcutNode::Ptr parent = node->parentNode();
    const ShortcutNodeList &siblings = childrenOf(parent.get());
    const auto found = std::find_if(siblings.cbegin(), siblings.cend(),
        [node](const ShortcutNode::Ptr &sibling) { return sibling.get() == node; });
    // The index stores the parent node, as index() does, so parent() can rebuild it from the child
    // alone.
    return createIndex(int(found - siblings.cbegin()), 0, parent.get());
}

QModelIndex ShortcutTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    return createIndex(row, column, nodeAt(parent).get());
}

QModelIndex ShortcutTreeModel::parent(const QModelIndex &child) const
{
    return child.isValid() ? indexOf(static_cast<const ShortcutNode *>(child.internalPointer()))
                           : QModelIndex();
}

int ShortcutTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return int(childrenOf(nullptr).size());
    const ShortcutNode::Ptr node = nodeAt(parent);
    return node ? int(node->childNodes().size()) : 0;
}

int ShortcutTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ShortcutTreeModel::data(const QModelIndex &index, int role) const
{
    const ShortcutNode::Ptr node = nodeAt(index);
    // Only the display and edit roles carry data: the node's name.
    if (!node || !node->representedObject() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return node->representedObject()->name();
}
