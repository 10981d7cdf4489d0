#pragma once

#include "foundation/OrderedDict.h"
#include "foundation/SearchPredicate.h"
#include "model/ShortcutTreeNode.h"

#include <optional>

// The property-list form of a node of the shortcut tree (the shortcut file is
// an array of these, one per root), and the tree operations beside it: the
// filtered copy that the search field shows and the search for a named child.
namespace toDict {

inline const QString NameKey = QStringLiteral("name");
inline const QString ContainerKey = QStringLiteral("container");
inline const QString ExpandableKey = QStringLiteral("expandable");
inline const QString SelectableKey = QStringLiteral("selectable");
inline const QString SelectedAppsKey = QStringLiteral("selectedApps");
inline const QString StatusAppKey = QStringLiteral("statusApp");
inline const QString ChildNodesKey = QStringLiteral("childNodes");
inline const QString ExpansionKey = QStringLiteral("expansion");
inline const QString ShouldInsertSpaceKey = QStringLiteral("shouldInsertSpace");
inline const QString LabelKey = QStringLiteral("label");

// The dictionary of the node and, for a group, of all its descendants. A
// plain expansion is a string, a styled or absent one a keyed archive. A
// node without a name (a null name) is written without "name".
OrderedDict dictFromShortcutNode(const ShortcutNode &node);

// The node itself under the no-filter predicate. Otherwise new tree nodes
// around the same data objects: a shortcut the predicate accepts, a group
// that keeps at least one of its descendants; null for the rest. An absent
// predicate accepts nothing. A shortcut is tested on its name and the plain
// text of its expansion.
ShortcutNode::Ptr filterShortcutWithPredicate(
    const ShortcutNode::Ptr &node, const std::optional<SearchPredicate> &predicate);

// Whether the predicate accepts the shortcut, tested on its name and the plain text of its expansion.
bool accepts(const SearchPredicate &predicate, const ShortcutTreeNode &data);

// The first child whose name equals the name exactly and whose container flag
// is the one given; null for an empty name or when none matches.
ShortcutNode::Ptr findFirstChildNodeWithName(
    const ShortcutNode &node, const QString &name, bool andContainer);

} // namespace toDict
