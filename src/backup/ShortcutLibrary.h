#pragma once

#include "foundation/Result.h"
#include "model/ShortcutTreeNode.h"

// The shortcut library file: the whole shortcut tree in the form of the
// shortcut file, under a name the user chooses, ending in ".tallowfen". An
// import replaces the whole tree, so a file that holds no groups is refused
// before anything is changed: it would leave the user with no shortcuts.
class ShortcutLibrary
{
public:
    static inline const QString FileType = QStringLiteral("tallowfen");
    static inline const QString Suffix = QStringLiteral(".tallowfen");
    // Why a file was refused, for the alert that names it.
    static inline const QString UnopenableReason = QStringLiteral("it cannot be opened");
    static inline const QString NoArrayReason = QStringLiteral("it is no shortcut file");
    static inline const QString NoGroupsReason = QStringLiteral("it holds no shortcuts");

    // The roots the file holds, read without touching the tree, or why it cannot serve as the
    // tree: it cannot be read, its root is no array, or it holds no groups. The file is never
    // moved aside.
    static Result<ShortcutNodeList> read(const QString &path);
    // Replaces the whole tree with the roots the file holds; a refused file changes nothing.
    static Result<void> restoreBackUpFromPath(const QString &path);
    // Writes the whole tree (unfiltered) to the path in one step; a failed write keeps what was
    // there and says so in an alert.
    static Result<void> createBackUpWithPath(const QString &path);
};
