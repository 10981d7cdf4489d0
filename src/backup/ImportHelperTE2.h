#pragma once

#include "foundation/OrderedDict.h"
#include "model/ShortcutTreeNode.h"

// Reading the settings dictionary of TextExpander (a settings or backup file)
// into shortcut groups.
namespace ImportHelperTE2 {

inline const QString TopGroupName = QStringLiteral("Import from Text Expander");
inline const QString GroupsKey = QStringLiteral("groupsTE2");
inline const QString SnippetsKey = QStringLiteral("snippetsTE2");
inline const QString GroupNameKey = QStringLiteral("name");
inline const QString SnippetIdsKey = QStringLiteral("snippetUUIDs");
inline const QString ExceptionsModeKey = QStringLiteral("expanderExceptionsMode");
inline const QString ExceptionsKey = QStringLiteral("expanderExceptions");
inline const QString AbbreviationKey = QStringLiteral("abbreviation");
inline const QString PlainTextKey = QStringLiteral("plainText");
inline const QString SnippetIdKey = QStringLiteral("uuidString");
// An exceptions mode that TextExpander has and our groups do not; read as all applications.
constexpr qint64 IgnoredExceptionsMode = 4;

// The group "Import from Text Expander" holding one child group per named
// TextExpander group, in the order of their first snippets, each with its
// snippets in order as plain shortcuts and with the application rule and
// applications of the TextExpander group. Groups of the same name share one
// child, which keeps the rule of the first; a snippet no group lists, or one
// whose group has no name, gets an unnamed group of its own. Values of the
// wrong type read as missing.
ShortcutNode::Ptr getShortcutList(const OrderedDict &dict);

} // namespace ImportHelperTE2
