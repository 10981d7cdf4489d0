#pragma once

#include "model/RDict.h"

#include <QAbstractItemModel>
#include <QPointer>

// The reminder tree as the Reminders tab shows it: the lists, each with its
// reminders below it. It follows the tree's row signals, so a reminder added
// or removed changes one row, and a fetch resets the lists once. Reminders
// are dragged onto a list as their rows under a type of our own; the drop is
// only announced, for the tab to move them in the store.
class ReminderTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    static inline const QString RowsMimeType = QStringLiteral("application/x-tallowfen-reminder-rows");

    // What a row shows before its title.
    enum class Kind { Other, List, PlainReminder, StoredReminder };
    static constexpr int KindRole = Qt::UserRole + 1;

    explicit ReminderTreeModel(RDict &tree, QObject *parent = nullptr);

    // The node at the index; null for the invalid index.
    ReminderNode::Ptr nodeAt(const QModelIndex &index) const;
    // The index of a node of the tree; invalid for any other node.
    QModelIndex indexOf(const ReminderNode::Ptr &node) const;

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction; }
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
        const QModelIndex &parent) override;

signals:
    // Reminders were dropped onto another list.
    void remindersDropped(const ReminderNodeList &reminders, const ReminderNode::Ptr &list);

private:
    const ReminderNodeList &childrenOf(const ReminderNode *parent) const;
    QModelIndex indexOf(const ReminderNode *node) const;
    // The reminders the dragged rows carry that are not in the list already.
    ReminderNodeList droppedOn(const QMimeData *data, const ReminderNode::Ptr &list) const;

    QPointer<RDict> m_tree;
};
