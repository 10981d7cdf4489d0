/*
 * Builds the storages archive for the cloud targets. The old archive is removed first, the live
 * storages are saved, and their folder is zipped to path(). The completion reports the outcome
 * before createStoragesZip returns.
 */
#include "StoragesZip.h"

#include "backup/BackupItem.h"
#include "backup/SafeFs.h"
#include "backup/ZipArchive.h"
#include "foundation/AppFolders.h"

#include <QDir>
#include <QFileInfo>

QString StoragesZip::path()
{
    return QDir(AppFolders::applicationSupport()).filePath(FileName);
}

void StoragesZip::createStoragesZip(const Completion &completion)
{
    SafeFs::removeItem(path());
    const QString source = BackupItem::livePath(BackupItem::Storages);
    if (!QFileInfo(source).isDir()) {
        completion(false, NoStoragesText, QString());
        return;
    }
    auto zipped = BackupItem::saveLiveItem(BackupItem::Storages);
    if (zipped)
        zipped = ZipArchive::zipFolderContents(source, path());
    completion(zipped.ok(), zipped.error(), zipped ? path() : QString());
}
