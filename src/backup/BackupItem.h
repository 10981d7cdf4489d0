#pragma once

#include "foundation/Result.h"

#include <QString>
#include <array>

// The three things a backup holds: the general preferences file, the shortcut
// file and the storages folder (clips, notes and scripts). In a backup folder
// each sits under the same name as in the live data.
class BackupItem
{
public:
    enum Kind { General, Shortcuts, Storages };
    // In the order a backup or a restore carries them.
    static constexpr std::array<Kind, 3> AllKinds { General, Shortcuts, Storages };

    static QString fileName(Kind kind);
    static QString livePath(Kind kind);
    // The text a restore reports when the backup folder lacks the item.
    static QString missingText(Kind kind);
    // Writes what the running program holds of the item to disk, so that a
    // copy of the live item is complete and current.
    static Result<void> saveLiveItem(Kind kind);
};
