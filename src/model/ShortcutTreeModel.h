#pragma once

#include "model/MDict.h"

#include <QAbstractItemModel>
#include <QPointer>

// The shortcut tree as the Shortcuts tab shows it: the roots (groups, as a
// rule) with their shortcuts and nested groups below them, by name. It
// follows the dictionary's row signals, so lists on it keep their selection
// while the tree changes; the search filter is left to a proxy on top.
class ShortcutTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ShortcutTreeModel(MDict &dict, QObject *parent = nullptr);

    // The node at the index; null for the invalid index.
    ShortcutNode::Ptr nodeAt(const QModelIndex &index) const;
    // The index of a node of the tree; invalid for any other node.
    QModelIndex indexOf(const ShortcutNode::Ptr &node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    const ShortcutNodeList &childrenOf(const ShortcutNode *parent) const;
    QModelIndex indexOf(const ShortcutNode *node) const;

    QPointer<MDict> m_dict;
};
