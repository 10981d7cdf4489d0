#pragma once

#include "foundation/SearchPredicate.h"
#include "model/ReminderTreeNode.h"

#include <QObject>
#include <optional>

// The reminder tree the Reminders tab shows: the list nodes in order, each
// holding its open reminders, and the search predicate the search field last
// handed over. It is never written to a file: every fetch of the reminder
// store builds it anew. Each change tells the lists which rows changed and
// posts ContentChangedNotification. Main thread only.
class RDict : public QObject
{
    Q_OBJECT

public:
    static inline const QString ContentChangedNotification
        = QStringLiteral("ReminderDictContentChangedNotification");

    explicit RDict(QObject *parent = nullptr);

    const ReminderNodeList &myReminder() const { return m_roots; }
    // Replaces the whole tree, in one reset of the lists.
    void setMyReminder(const ReminderNodeList &roots);
    // A parent of null stands for the roots; the row is clamped to the list.
    void insertNode(const ReminderNode::Ptr &node, const ReminderNode::Ptr &parent, qsizetype row);
    // Takes the node out of the tree; a node not in the tree is left alone.
    void removeNode(const ReminderNode::Ptr &node);
    // Whether the node is one of the roots or below one.
    bool holds(const ReminderNode::Ptr &node) const;

    // Absent until the search field first sets it.
    const std::optional<SearchPredicate> &predicate() const { return m_predicate; }
    void setPredicate(const std::optional<SearchPredicate> &predicate);

    // No demo reminders are ever made.
    static bool DemoReminderExists() { return false; }

signals:
    // Each change comes between an about-to signal, sent while the tree is
    // still as it was, and a done signal. A parent of null stands for the roots.
    void nodeAboutToBeInserted(const ReminderNode *parent, int row);
    void nodeInserted(const ReminderNode *parent, int row);
    void nodeAboutToBeRemoved(const ReminderNode *parent, int row);
    void nodeRemoved(const ReminderNode *parent, int row);
    void treeAboutToBeReset();
    void treeReset();
    // The search field handed over another predicate.
    void predicateChanged();

private:
    const ReminderNodeList &siblingsOf(const ReminderNode::Ptr &parent) const;
    void posted();

    ReminderNodeList m_roots;
    std::optional<SearchPredicate> m_predicate;
};
