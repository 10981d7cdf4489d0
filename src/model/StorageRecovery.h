#pragma once

#include "model/StringStorage.h"

// Rebuilds the storages from the item files in the storages folder, for when
// their archive is lost or damaged: the files of clips, notes and scripts
// outlive the archive that lists them. Each folder becomes one storage named
// after it ("History" the clip history, a folder of scripts a script type,
// any other a notes group); only files that can still be read become items,
// newest first.
class StorageRecovery
{
public:
    static QList<StringStoragePtr> storagesFromFolder(const QString &storagesPath);

private:
    static StringStoragePtr storageFromFolder(const QString &folder);
};
