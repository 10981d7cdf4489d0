#pragma once

#include "model/ShortcutTreeNode.h"

// Lookups on one node of the shortcut tree. A shortcut answers a word equal
// to its name; a group answers through its children when its application
// rule lets the application in. Names and application names compare exactly.
namespace toDict {

// The first shortcut, depth first, named by the word, or null; an empty word finds nothing.
std::shared_ptr<ShortcutTreeNode> nodeForShortcut(
    const ShortcutNode &node, const QString &word, const QString &andAppName);
// The expansion of what nodeForShortcut finds.
std::optional<PlainOrStyledText> findExpansionForShortcut(
    const ShortcutNode &node, const QString &word, const QString &andAppName);
// Whether this group's own rule lets the application in; never for an empty name.
bool isEnableShortcutForAppName(const ShortcutNode &node, const QString &appName);

} // namespace toDict
