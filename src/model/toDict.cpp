/*
 * Gives the answer of a single tree node. A leaf matches by exact name; a group checks its
 * application rule and then hands its children to findString, which calls back here for each one.
 * letsIn holds the rule that the search and isEnableShortcutForAppName share.
 */
#include "toDict.h"

#include "model/findString.h"

namespace {

// Whether the group's rule lets the search into its children for the application.
bool letsIn(const ShortcutTreeNode &group, const QString &appName)
{
    // With an empty application name, listed is false, so an all-but-selected rule lets the
    // application in and an only-selected rule keeps it out.
    const bool listed = !appName.isEmpty() && findString::hasStringItem(group.selectedApps(), appName);
    // A group with no rule counts as all applications; any other value keeps the group shut.
    switch (group.statusApp().value_or(ShortcutTreeNode::AllApps)) {
    case ShortcutTreeNode::AllApps:
        return true;
    case ShortcutTreeNode::AllButSelectedApps:
        return !listed;
    case ShortcutTreeNode::OnlySelectedApps:
        return listed;
    default:
        return false;
    }
}

} // namespace

namespace toDict {

std::shared_ptr<ShortcutTreeNode> nodeForShortcut(
    const ShortcutNode &node, const QString &word, const QString &andAppName)
{
    const std::shared_ptr<ShortcutTreeNode> &data = node.representedObject();
    if (word.isEmpty() || !data)
        return {};
    if (!data->isContainer())
        return data->name() == word ? data : nullptr;
    if (!letsIn(*data, andAppName))
        return {};
    return findString::nodeForShortcut(node.childNodes(), word, andAppName);
}

std::optional<PlainOrStyledText> findExpansionForShortcut(
    const ShortcutNode &node, const QString &word, const QString &andAppName)
{
    const auto found = nodeForShortcut(node, word, andAppName);
    return found ? found->expansion() : std::nullopt;
}

bool isEnableShortcutForAppName(const ShortcutNode &node, const QString &appName)
{
    const std::shared_ptr<ShortcutTreeNode> &data = node.representedObject();
    return !appName.isEmpty() && data && letsIn(*data, appName);
}

} // namespace toDict
