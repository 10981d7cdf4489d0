#pragma once

#include "model/ShortcutTreeNode.h"

// Shortcut nodes that a test builds its trees from.
namespace ShortcutSamples {

ShortcutNode::Ptr shortcut(
    const QString &name, const std::optional<PlainOrStyledText> &expansion, bool insertSpace = false);
// A group named "Group" with the application rule, its applications and the children.
ShortcutNode::Ptr group(qint64 status, const QStringList &apps, const ShortcutNodeList &children);
// The nodes' names in order, for comparing a tree's shape.
QStringList names(const ShortcutNodeList &nodes);

} // namespace ShortcutSamples
