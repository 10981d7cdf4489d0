#pragma once

#include "model/ShortcutTreeNode.h"

// Lookups on a list of shortcut tree nodes (as a rule the root groups), in
// list order, stopping at the first answer.
namespace findString {

// The first shortcut named by the word, depth first through the groups whose application rule lets the
// application in, with or without an expansion; null when none is.
std::shared_ptr<ShortcutTreeNode> nodeForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName);
// The expansion of what nodeForShortcut finds.
std::optional<PlainOrStyledText> findExpansionForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName);
// Whether some element equals the string exactly.
bool hasStringItem(const QStringList &list, const QString &string);

} // namespace findString
