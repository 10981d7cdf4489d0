/*
 * Walks a list of nodes in order and hands each one to toDict::nodeForShortcut, which calls back
 * here for a group's children. Together the two files make a depth-first search that stops at the
 * first match.
 */
#include "findString.h"

#include "model/toDict.h"

namespace findString {

std::shared_ptr<ShortcutTreeNode> nodeForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName)
{
    // An empty word returns before any node is visited.
    if (word.isEmpty())
        return {};
    for (const ShortcutNode::Ptr &node : nodes) {
        if (auto found = toDict::nodeForShortcut(*node, word, andAppName))
            return found;
    }
    return {};
}

std::optional<PlainOrStyledText> findExpansionForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName)
{
    const auto found = nodeForShortcut(nodes, word, andAppName);
    return found ? found->expansion() : std::nullopt;
}

bool hasStringItem(const QStringList &list, const QString &string)
{
    return list.contains(string, Qt::CaseSensitive);
}

} // namespace findString
