#pragma once

#include "model/ShortcutTreeNode.h"

// Lookups on a list of shortcut tree nodes (as a rule the root groups), in
// list order, stopping at the first answer.
namespace findString {

// The expansion of the first node that answers with one. A shortcut found without an expansion does not end
// the search: the next node is asked.
std::optional<PlainOrStyledText> findExpansionForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName);
// The first shortcut found, with or without an expansion.
std::shared_ptr<ShortcutTreeNode> nodeForShortcut(
    const ShortcutNodeList &nodes, const QString &word, const QString &andAppName);
// Whether some element equals the string exactly.
bool hasStringItem(const QStringList &list, const QString &string);

} // namespace findString
