/*
 * A proxy over the shortcut tree that filters by the dictionary's search predicate. It reads the
 * predicate from MDict and applies it only when followPredicate finds it changed. A pinned node
 * passes the filter whatever the predicate says. Dragged rows are encoded as chains of source row
 * numbers, and nodesOf walks those chains back down the source tree.
 */
#include "ShortcutFilterModel.h"

#include "model/MDict.h"
#include "model/ShortcutTreeModel.h"
#include "model/toDictFile.h"

#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

ShortcutFilterModel::ShortcutFilterModel(ShortcutTreeModel &tree, QObject *parent)
    : QSortFilterProxyModel(parent)
    , m_tree(tree)
    , m_applied(MDict::predicate())
{
    setSourceModel(&tree);
    // A group stays while one of its shortcuts matches.
    setRecursiveFilteringEnabled(true);
}

ShortcutNode::Ptr ShortcutFilterModel::nodeAt(const QModelIndex &index) const
{
    return m_tree.nodeAt(mapToSource(index));
}

QModelIndex ShortcutFilterModel::indexOf(const ShortcutNode::Ptr &node) const
{
    return mapFromSource(m_tree.indexOf(node));
}

void ShortcutFilterModel::followPredicate()
{
    if (MDict::predicate() == m_applied)
        return;
    m_applied = MDict::predicate();
    // The pin is dropped before refiltering, so the old pin cannot pass the new search.
    m_pinned.reset();
    invalidateFilter();
}

void ShortcutFilterModel::setPinned(const ShortcutNode::Ptr &node)
{
    const ShortcutNode::Ptr before = m_pinned.lock();
    m_pinned = node;
    // Only giving up a different earlier pin refilters. When nothing was pinned, when the same
    // node is pinned again, or when nothing is hidden, the rows stay as they are.
    if (before && before != node && isFiltering())
        invalidateFilter();
}

bool ShortcutFilterModel::isFiltering() const
{
    return m_applied && !m_applied->isNoFilter();
}

bool ShortcutFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    // Before any search (no predicate yet) the lists show everything.
    if (!isFiltering())
        return true;
    // Under a search, a row with no node or no data is hidden.
    const ShortcutNode::Ptr node = m_tree.nodeAt(m_tree.index(sourceRow, 0, sourceParent));
    if (!node || !node->representedObject())
        return false;
    if (node == m_pinned.lock())
        return true;
    const ShortcutTreeNode &data = *node->representedObject();
    // Groups pass through their shortcuts (recursive filtering).
    return !data.isContainer() && toDict::accepts(*m_applied, data);
}

Qt::ItemFlags ShortcutFilterModel::flags(const QModelIndex &index) const
{
    const Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    // Every valid row can be dragged, groups included.
    return index.isValid() ? flags | Qt::ItemIsDragEnabled : flags;
}

QStringList ShortcutFilterModel::mimeTypes() const
{
    return { RowsMimeType };
}

QMimeData *ShortcutFilterModel::mimeData(const QModelIndexList &indexes) const
{
    QList<QList<int>> paths;
    for (const QModelIndex &index : indexes) {
        QList<int> path;
        // Source rows from the top level down, so the path holds under any search: the third
        // shortcut of the second group gives [1, 2].
        for (QModelIndex at = mapToSource(index); at.isValid(); at = at.parent())
            path.prepend(at.row());
        paths << path;
    }
    QByteArray encoded;
    QDataStream stream(&encoded, QIODevice::WriteOnly);
    stream << paths;
    auto *data = new QMimeData;
    data->setData(RowsMimeType, encoded);
    return data;
}

ShortcutNodeList ShortcutFilterModel::nodesOf(const QMimeData *data) const
{
    ShortcutNodeList nodes;
    if (!data || !data->hasFormat(RowsMimeType))
        return nodes;
    QList<QList<int>> paths;
    QDataStream stream(data->data(RowsMimeType));
    stream >> paths;
    // In the order of the tree, whatever order the rows were picked in.
    std::sort(paths.begin(), paths.end());
    for (const QList<int> &path : std::as_const(paths)) {
        QModelIndex at;
        // An empty path, or a row that is no longer present, leaves the index invalid and ends the
        // walk.
        for (qsizetype i = 0; i < path.size() && (i == 0 || at.isValid()); ++i)
            at = m_tree.index(path.at(i), 0, at);
        const ShortcutNode::Ptr node = m_tree.nodeAt(at);
        // A node reached by two paths is listed once.
        if (node && !nodes.contains(node))
            nodes << node;
    }
    return nodes;
}

Qt::DropActions ShortcutFilterModel::supportedDragActions() const
{
    // Moved inside the program, linked outside it.
    return Qt::MoveAction | Qt::LinkAction;
}
