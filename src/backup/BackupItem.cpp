/*
 * Describes each backup item by kind: where it lives on disk, the name it carries in a backup
 * folder, what a restore says when it is absent, and how to write the program's in-memory state
 * for it to disk. fileName is derived from livePath, so a backup copy and its live item always
 * share one name. saveLiveItem is what a target calls just before it copies or sends an item.
 */
#include "BackupItem.h"

#include "model/MDict.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "platform/UserDefaults.h"

#include <QFileInfo>

QString BackupItem::fileName(Kind kind)
{
    // The last path component only, so for Storages this is the folder's own name.
    return QFileInfo(livePath(kind)).fileName();
}

QString BackupItem::livePath(Kind kind)
{
    switch (kind) {
    case General:
        return Path::TallowfenPreferencesPath();
    case Shortcuts:
        return Path::shortcutPath();
    case Storages:
        return StorageRegistry::storagesPath();
    }
    // Reached only for a value outside the enum; it gives an empty path.
    return {};
}

QString BackupItem::missingText(Kind kind)
{
    switch (kind) {
    case General:
        return QStringLiteral("No general preferences file found");
    case Shortcuts:
        return QStringLiteral("No shortcuts file found");
    case Storages:
        return QStringLiteral("No storages folder found");
    }
    return {};
}

Result<void> BackupItem::saveLiveItem(Kind kind)
{
    switch (kind) {
    case General:
        // A false answer from synchronize becomes a failed step with this text, and the target
        // then copies nothing stale.
        if (!Platform::get<UserDefaults>().synchronize())
            return Result<void>::failure(
                QStringLiteral("The preferences could not be saved before the backup"));
        return {};
    case Shortcuts:
        // Written to the same path livePath gives for Shortcuts, so the copy taken right after
        // reads this write.
        return MDict::instance().saveDictionary(Path::shortcutPath());
    case Storages: {
        // Written here and now: the archive is otherwise written a moment later, away from this thread.
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        registry.synchronize();
        registry.flush();
        return {};
    }
    }
    return {};
}
