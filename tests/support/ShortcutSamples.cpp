/*
 * Builds the shortcut tree nodes that tests compare against: a shortcut made from its name,
 * expansion and space flag, a group that holds the given children, and the names of a node list in
 * their order.
 */
#include "ShortcutSamples.h"

namespace ShortcutSamples {

ShortcutNode::Ptr shortcut(
    const QString &name, const std::optional<PlainOrStyledText> &expansion, bool insertSpace)
{
    auto data = ShortcutTreeNode::nodeDataShortcut(name, expansion);
    data->setShouldInsertSpace(insertSpace);
    return ShortcutNode::create(data);
}

ShortcutNode::Ptr group(qint64 status, const QStringList &apps, const ShortcutNodeList &children)
{
    auto node = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Group", status, apps));
    // Children are appended in the list's order, so names() of the group's children gives that
    // same order back; an empty list gives a group with no children.
    for (const ShortcutNode::Ptr &child : children)
        node->appendChild(child);
    return node;
}

QStringList names(const ShortcutNodeList &nodes)
{
    QStringList names;
    for (const ShortcutNode::Ptr &node : nodes)
        names << node->representedObject()->name();
    return names;
}

} // namespace ShortcutSamples
