#pragma once

#include "model/ShortcutTreeNode.h"

#include <QString>

#include <optional>

// What a user's folders hold before the program starts: the shortcut file,
// stored scripts and the switches of the key-value store. Call the writers
// before starting the program; it owns the files from then on.
namespace UserFiles {

// A group for every application holding the one shortcut.
ShortcutNode::Ptr groupOfOne(const QString &name, const QString &abbreviation, const QString &expansion);
// The shortcut file with the one group; by default the one the program reads at start.
bool writeShortcutFile(const ShortcutNode::Ptr &group, const QString &path = {});
// Shell scripts in the scripts type "Shell", by name.
void writeShellScripts(const QList<std::pair<QString, QString>> &scripts);
// Notes in the notes group of the name, by name; the last is the newest.
void writeNotes(const QString &group, const QList<std::pair<QString, QString>> &notes);
// A clip history "History" of `count` clips, "Clip number 0" the oldest and "Clip number <count - 1>" the
// newest, written in one go as the program writes its storages.
void writeClipHistory(qint64 count);
// A shortcut file of one group with `count` shortcuts ";s0", ";s1", ... and their expansions.
bool writeManyShortcuts(qint64 count);
// Notes and scripts are off until the user switches them on.
bool switchOnNotesAndScripts();
// The plain text of the expansion of the shortcut with that abbreviation in the shortcut file, as the
// running program last wrote it; none while it holds no such shortcut.
std::optional<QString> expansionOnDisk(const QString &abbreviation);

} // namespace UserFiles
