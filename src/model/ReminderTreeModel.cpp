/*
 * Presents the reminder tree as a one-column Qt item model in which each index carries its parent
 * node as the internal pointer, so a row is found by looking it up among that parent's children,
 * and the top level is the tree's lists. The constructor turns the tree's insert, remove and reset
 * signals into the matching begin and end calls, so the tree has to signal both before and after
 * each change. Dragged rows travel as pairs of list position and row. A drop is checked against
 * the target list and then only announced through remindersDropped.
 */
#include "ReminderTreeModel.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>
#include <algorithm>

ReminderTreeModel::ReminderTreeModel(RDict &tree, QObject *parent)
    : QAbstractItemModel(parent)
    , m_tree(&tree)
{
    // The parent's index is worked out before the tree changes, while its row among its siblings
    // is still the row that views know.
    connect(&tree, &RDict::nodeAboutToBeInserted, this,
        [this](const ReminderNode *parent, int row) { beginInsertRows(indexOf(parent), row, row); });
    connect(&tree, &RDict::nodeInserted, this, &ReminderTreeModel::endInsertRows);
    connect(&tree, &RDict::nodeAboutToBeRemoved, this,
        [this](const ReminderNode *parent, int row) { beginRemoveRows(indexOf(parent), row, row); });
    connect(&tree, &RDict::nodeRemoved, this, &ReminderTreeModel::endRemoveRows);
    connect(&tree, &RDict::treeAboutToBeReset, this, &ReminderTreeModel::beginResetModel);
    connect(&tree, &RDict::treeReset, this, &ReminderTreeModel::endResetModel);
}

const ReminderNodeList &ReminderTreeModel::childrenOf(const ReminderNode *parent) const
{
    // A function-local static, so the returned reference outlives the call when the QPointer has
    // gone null along with the tree.
    static const ReminderNodeList none;
    if (parent)
        return parent->childNodes();
    return m_tree ? m_tree->myReminder() : none;
}

ReminderNode::Ptr ReminderTreeModel::nodeAt(const QModelIndex &index) const
{
    // An index from another model carries a pointer of another type, so it is turned away before
    // the cast.
    if (!index.isValid() || index.model() != this)
        return {};
    // The internal pointer is the parent node, null at the top level; value() gives a null pointer
    // for a row out of range.
    return childrenOf(static_cast<const ReminderNode *>(index.internalPointer())).value(index.row());
}

QModelIndex ReminderTreeModel::indexOf(const ReminderNode::Ptr &node) const
{
    // Only nodes the tree holds are looked up, so the parent chain of a foreign node is never
    // walked.
    return m_tree && m_tree->holds(node) ? indexOf(node.get()) : QModelIndex();
}

QModelIndex ReminderTreeModel::indexOf(const ReminderNode *node) const
{
    if (!node)
        return {};
    const ReminderNode::Ptr parent = node->parentNode();
    const ReminderNodeList &siblings = childrenOf(parent.get());
    const auto found = std::find_if(siblings.cbegin(), siblings.cend(),
        [node](const ReminderNode::Ptr &sibling) { return sibling.get() == node; });
    return createIndex(int(found - siblings.cbegin()), 0, parent.get());
}

QModelIndex ReminderTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    // A child index stores its parent's node, and a top-level row stores null.
    return createIndex(row, column, nodeAt(parent).get());
}

QModelIndex ReminderTreeModel::parent(const QModelIndex &child) const
{
    // The child's internal pointer already is its parent node, so the parent index is that node's
    // own index.
    return child.isValid() ? indexOf(static_cast<const ReminderNode *>(child.internalPointer()))
                           : QModelIndex();
}

int ReminderTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, as Qt's tree views expect.
    if (parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return int(childrenOf(nullptr).size());
    const ReminderNode::Ptr node = nodeAt(parent);
    return node ? int(node->childNodes().size()) : 0;
}

int ReminderTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ReminderTreeModel::data(const QModelIndex &index, int role) const
{
    const ReminderNode::Ptr node = nodeAt(index);
    const std::shared_ptr<ReminderTreeNode> data = node ? node->representedObject() : nullptr;
    if (!data)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole || role == Qt::AccessibleTextRole)
        return data->name();
    // KindRole tells the view which mark to draw. A container is a List, a node with a Reminder
    // payload is a StoredReminder, and any other payload is a PlainReminder.
    if (role != KindRole)
        return {};
    if (data->isContainer())
        return int(Kind::List);
    return int(data->reminder() ? Kind::StoredReminder : Kind::PlainReminder);
}

Qt::ItemFlags ReminderTreeModel::flags(const QModelIndex &index) const
{
    const ReminderNode::Ptr node = nodeAt(index);
    if (!node || !node->representedObject())
        return Qt::NoItemFlags;
    // Lists only accept drops and reminders can only be dragged; no row is both.
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return node->representedObject()->isContainer() ? flags | Qt::ItemIsDropEnabled
                                                    : flags | Qt::ItemIsDragEnabled;
}

QStringList ReminderTreeModel::mimeTypes() const
{
    return { RowsMimeType };
}

QMimeData *ReminderTreeModel::mimeData(const QModelIndexList &indexes) const
{
    QByteArray rows;
    QDataStream stream(&rows, QIODevice::WriteOnly);
    for (const QModelIndex &index : indexes) {
        const ReminderNode::Ptr node = nodeAt(index);
        const ReminderNode::Ptr list = node ? node->parentNode() : nullptr;
        // Each entry is the position of the reminder's list among the top-level lists and its row
        // there, for example {2, 5}. A top-level list has no parent node and is skipped, so
        // dragging lists encodes nothing.
        if (list && m_tree)
            stream << QList<int> { int(m_tree->myReminder().indexOf(list)), index.row() };
    }
    // The caller takes ownership of the returned QMimeData, as QAbstractItemModel::mimeData
    // requires.
    auto *data = new QMimeData;
    data->setData(RowsMimeType, rows);
    return data;
}

ReminderNodeList ReminderTreeModel::droppedOn(const QMimeData *data, const ReminderNode::Ptr &list) const
{
    ReminderNodeList reminders;
    // Anything other than a container node as the target yields an empty result, and so refuses
    // the drop.
    if (!data || !list || !list->representedObject() || !list->representedObject()->isContainer())
        return reminders;
    QByteArray rows = data->data(RowsMimeType);
    QDataStream stream(&rows, QIODevice::ReadOnly);
    while (!stream.atEnd()) {
        QList<int> path;
        stream >> path;
        // A truncated or foreign stream stops the reading, and the entries read before it are
        // kept.
        if (stream.status() != QDataStream::Ok || path.size() != 2)
            break;
        // Positions are resolved against the tree as it is at drop time.
        const ReminderNode::Ptr from = m_tree ? m_tree->myReminder().value(path.at(0)) : nullptr;
        const ReminderNode::Ptr dragged = from ? from->descendant({ path.at(1) }) : nullptr;
        // Reminders already in the target list and repeated entries are skipped, so an empty
        // result means there is nothing to move.
        if (dragged && dragged->parentNode() != list && !reminders.contains(dragged))
            reminders.append(dragged);
    }
    return reminders;
}

bool ReminderTreeModel::canDropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int, const QModelIndex &parent) const
{
    // Only a move onto a list itself is accepted: row -1 means the drop landed on the item, not
    // between rows.
    return action == Qt::MoveAction && row == -1 && !droppedOn(data, nodeAt(parent)).isEmpty();
}

bool ReminderTreeModel::dropMimeData(
    const QMimeData *data, Qt::DropAction action, int row, int column, const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // The rows are decoded again here; nothing is kept from canDropMimeData.
    emit remindersDropped(droppedOn(data, nodeAt(parent)), nodeAt(parent));
    // The tab moves them; the dragging list has nothing left to remove.
    return false;
}
