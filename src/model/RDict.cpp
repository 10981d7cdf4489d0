/*
 * Maintains the reminder tree as a list of roots, each node holding its own children. Every change
 * is bracketed by an about-to signal and a done signal that carry the parent pointer and the row,
 * and then posts the content-changed notification. holds() walks up to the topmost ancestor to
 * test membership, and insertNode and removeNode use it to refuse nodes outside the tree.
 */
#include "RDict.h"

#include "foundation/NotificationCenter.h"

#include <algorithm>

RDict::RDict(QObject *parent)
    : QObject(parent)
{ }

void RDict::posted()
{
    NotificationCenter::defaultCenter().post(ContentChangedNotification);
}

void RDict::setMyReminder(const ReminderNodeList &roots)
{
    // The lists get the about-to signal while the old roots are still in place.
    emit treeAboutToBeReset();
    m_roots = roots;
    emit treeReset();
    posted();
}

const ReminderNodeList &RDict::siblingsOf(const ReminderNode::Ptr &parent) const
{
    return parent ? parent->childNodes() : m_roots;
}

void RDict::insertNode(const ReminderNode::Ptr &node, const ReminderNode::Ptr &parent, qsizetype row)
{
    // A node already in the tree is refused, so moving a node needs removeNode first. A non-null
    // parent that is outside the tree also refuses the insert.
    if (!node || holds(node) || (parent && !holds(parent)))
        return;
    // A row beyond the siblings goes to the end and a negative row to the start: row 9 among 3
    // siblings becomes 3, and row -2 becomes 0.
    const int at = int(std::clamp<qsizetype>(row, 0, siblingsOf(parent).size()));
    emit nodeAboutToBeInserted(parent.get(), at);
    if (parent)
        parent->insertChild(node, at);
    else
        m_roots.insert(at, node);
    emit nodeInserted(parent.get(), at);
    posted();
}

void RDict::removeNode(const ReminderNode::Ptr &node)
{
    if (!holds(node))
        return;
    const ReminderNode::Ptr parent = node->parentNode();
    // The row is looked up among the parent's children, or among the roots when the node has no
    // parent.
    const int row = int(siblingsOf(parent).indexOf(node));
    emit nodeAboutToBeRemoved(parent.get(), row);
    if (parent)
        parent->removeChild(row);
    else
        m_roots.removeAt(row);
    emit nodeRemoved(parent.get(), row);
    posted();
}

bool RDict::holds(const ReminderNode::Ptr &node) const
{
    if (!node)
        return false;
    ReminderNode::Ptr top = node;
    // Climbs until a node has no parent; only that top node is looked up among the roots.
    while (ReminderNode::Ptr parent = top->parentNode())
        top = parent;
    return m_roots.contains(top);
}

void RDict::setPredicate(const std::optional<SearchPredicate> &predicate)
{
    m_predicate = predicate;
    emit predicateChanged();
    posted();
}
