#include "findString.h"

#include "model/toDict.h"

namespace findString {

std::optional<PlainOrStyledText> findExpansionForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName)
{
    if (word.isEmpty())
        return std::nullopt;
    for (const ShortcutNode::Ptr &node : nodes) {
        if (auto expansion = toDict::findExpansionForShortcut(*node, word, andAppName))
            return expansion;
    }
    return std::nullopt;
}

std::shared_ptr<ShortcutTreeNode> nodeForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName)
{
    if (word.isEmpty())
        return {};
    for (const ShortcutNode::Ptr &node : nodes) {
        if (auto found = toDict::nodeForShortcut(*node, word, andAppName))
            return found;
    }
    return {};
}

bool hasStringItem(const QStringList &list, const QString &string)
{
    return list.contains(string, Qt::CaseSensitive);
}

} // namespace findString
