#pragma once

#include "foundation/OrderedDict.h"
#include "model/ShortcutTreeNode.h"

// Reads the property-list form of a node of the shortcut tree (see toDict).
// Files come from users (dropped, imported, restored), so nothing in them is
// trusted: values of the wrong type read as missing, elements of "childNodes"
// that are no dictionaries or are empty are skipped, and groups nested deeper
// than MaximumDepth are cut off, leaving a partial tree.
namespace toNode {

constexpr int MaximumDepth = 64;

// A new tree node holding a new shortcut or group, with its children. Missing
// keys read as false, 0, no applications, no expansion and no label; a missing
// "shouldInsertSpace" reads false whatever the InsertSpace setting.
ShortcutNode::Ptr shortcutNodeFromDict(const OrderedDict &dict);

} // namespace toNode
