#pragma once

#include "model/ShortcutTreeNode.h"

#include <QStringList>

// The importers of other programs' snippet files, chosen by the file's
// suffix. Each importer is a class with the class-level operation
// importWithPath(path), which reads the file into a new group and never
// touches the shortcut tree; a missing or unreadable file gives an empty
// group, which is added all the same.
class MKImport
{
public:
    // The suffixes in the order they are tried; the tests are exact and case-sensitive.
    static const QStringList ImporterSuffixes;
    // The file types an open panel offers, in their order.
    static inline const QStringList PanelFileTypes = { QStringLiteral("ahk"), QStringLiteral("textexpander"),
        QStringLiteral("textexpbackup"), QStringLiteral("typeit4me"), QStringLiteral("plist") };

    // Whether an importer reads files of this name.
    static bool canImport(const QString &path);
    // The group the importer of the path's suffix reads; null when no importer reads such files.
    static ShortcutNode::Ptr importWithPath(const QString &path);
    // Imports the file and appends its group to the roots of the shortcut tree, where it expands at
    // once and is saved with the tree. Returns the group; null when no importer reads such files.
    static ShortcutNode::Ptr importIntoTree(const QString &path);

    // New nodes as every importer makes them: a shortcut takes the InsertSpace setting and an empty
    // label, and is styled exactly when its expansion is.
    static ShortcutNode::Ptr newGroup(
        const QString &name, qint64 rule = ShortcutTreeNode::AllApps, const QStringList &apps = {});
    static ShortcutNode::Ptr newShortcut(
        const QString &name, const std::optional<PlainOrStyledText> &expansion);
    // The group named after the file: its last path component without its extension.
    static ShortcutNode::Ptr newGroupNamedAfter(const QString &path);
};
