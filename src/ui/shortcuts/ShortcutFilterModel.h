#pragma once

#include "foundation/SearchPredicate.h"
#include "model/ShortcutTreeNode.h"

#include <QSortFilterProxyModel>
#include <optional>

class ShortcutTreeModel;

// The shortcut tree as the Shortcuts tab's lists show it: filtered by the
// dictionary's search predicate (a group stays while one of its shortcuts
// matches), with the node being edited kept in view, and rows dragged as
// paths into the tree under a type of our own. Every index maps to a node of
// the real tree, so what the lists change, they change in the tree.
class ShortcutFilterModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    static inline const QString RowsMimeType = QStringLiteral("application/x-tallowfen-shortcut-rows");

    explicit ShortcutFilterModel(ShortcutTreeModel &tree, QObject *parent = nullptr);

    // The tree node at an index of this model; null for the invalid index.
    ShortcutNode::Ptr nodeAt(const QModelIndex &index) const;
    // The index of a node of the tree; invalid when the node is not in the tree or hidden.
    QModelIndex indexOf(const ShortcutNode::Ptr &node) const;

    // Filters again when the dictionary's predicate is not the one applied last; a new search keeps no
    // node in view that it does not match.
    void followPredicate();
    // Whether the applied predicate hides anything.
    bool isFiltering() const;
    // A node the search never hides, so that editing it cannot make it vanish under the caret. The node
    // kept before is filtered again, with its group.
    void setPinned(const ShortcutNode::Ptr &node);

    // The nodes that dragged rows carry; nodes no longer in the tree are left out.
    ShortcutNodeList nodesOf(const QMimeData *data) const;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    ShortcutTreeModel &m_tree;
    std::optional<SearchPredicate> m_applied;
    std::weak_ptr<ShortcutNode> m_pinned;
};
