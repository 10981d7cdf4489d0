#pragma once

#include "model/ShortcutTreeNode.h"

#include <QString>

// What a user's folders hold before the program starts: the shortcut file,
// stored scripts and the switches of the key-value store. Call these before
// starting the program; it owns the files from then on.
namespace UserFiles {

// The shortcut file with the one group; by default the one the program reads at start.
bool writeShortcutFile(const ShortcutNode::Ptr &group, const QString &path = {});
// Shell scripts in the scripts type "Shell", by name.
void writeShellScripts(const QList<std::pair<QString, QString>> &scripts);
// Notes in the notes group of the name, by name; the last is the newest.
void writeNotes(const QString &group, const QList<std::pair<QString, QString>> &notes);
// Notes and scripts are off until the user switches them on.
bool switchOnNotesAndScripts();

} // namespace UserFiles
