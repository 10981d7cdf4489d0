/*
 * Turns each subfolder of the storages folder into a storage built from the item files in it. A
 * folder holding scripts but no rtfd files becomes a script storage; any other becomes the clip
 * history when it bears the registry's history name, else a notes group. Folders that yield no
 * item are dropped, and the history is put first.
 */
#include "StorageRecovery.h"

#include "foundation/Logging.h"
#include "model/NoteDescription.h"
#include "model/ScriptDescription.h"
#include "model/ScriptStorage.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"

#include <QDir>
#include <QFile>

namespace {

bool isStyledTextFile(const QString &path)
{
    QFile file(path);
    // True only when the file opens and its whole content unarchives as styled text, so damaged
    // files are refused.
    return file.open(QIODevice::ReadOnly) && StyledItem::unarchivedText(file.readAll()).has_value();
}

// The text files of the folder, newest first.
QFileInfoList textFiles(const QDir &folder, const QString &pattern)
{
    // QDir::Time sorts by modification time, newest first.
    QFileInfoList files = folder.entryInfoList({ pattern }, QDir::Files | QDir::Readable, QDir::Time);
    // Name files match the pattern too but are not items themselves.
    files.removeIf(
        [](const QFileInfo &file) { return file.fileName().endsWith(StyledItem::NameFileSuffix); });
    return files;
}

template<class Item> StorageItemPtr styledItem(const QFileInfo &file)
{
    if (!isStyledTextFile(file.filePath()))
        return {};
    auto item = QSharedPointer<Item>::create();
    item->setFilePath(file.filePath());
    item->setDateModified(file.lastModified());
    // Attributed only when the description file also reads as styled text.
    item->setIsAttributed(isStyledTextFile(item->descriptionPath()));
    return item;
}

StorageItemPtr scriptItem(const QFileInfo &file)
{
    // Script files are not read: every matching file becomes an item.
    auto item = QSharedPointer<ScriptDescription>::create();
    item->setFilePath(file.filePath());
    item->setDateModified(file.lastModified());
    return item;
}

} // namespace

QList<StringStoragePtr> StorageRecovery::storagesFromFolder(const QString &storagesPath)
{
    QList<StringStoragePtr> storages;
    const QDir folder(storagesPath);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        if (StringStoragePtr storage = storageFromFolder(folder.filePath(name))) {
            // The clip history comes first, as a new history would be made first.
            if (storage->isClippings())
                storages.prepend(storage);
            else
                storages.append(storage);
        }
    }
    return storages;
}

StringStoragePtr StorageRecovery::storageFromFolder(const QString &folder)
{
    const QDir dir(folder);
    const QFileInfoList scripts = textFiles(dir, QStringLiteral("Script*.scpt"));
    const QFileInfoList texts = textFiles(dir, QStringLiteral("*.rtfd"));
    const bool clips = dir.dirName() == StorageRegistry::HistoryName;
    StringStoragePtr storage;
    QList<StorageItemPtr> items;
    // A folder holding both kinds, say two scripts and one rtfd, counts as notes or clips and its
    // scripts are left out.
    if (!scripts.isEmpty() && texts.isEmpty()) {
        storage = QSharedPointer<ScriptStorage>::create();
        storage->setStorageType(StringStorage::ScriptsType);
        for (const QFileInfo &file : scripts)
            items << scriptItem(file);
    } else {
        storage = StringStoragePtr::create();
        storage->setStorageType(clips ? StringStorage::ClippingsType : StringStorage::NotesType);
        for (const QFileInfo &file : texts) {
            if (StorageItemPtr item
                = clips ? styledItem<StringDescription>(file) : styledItem<NoteDescription>(file))
                items << item;
        }
    }
    // Null here makes storagesFromFolder skip the folder.
    if (items.isEmpty())
        return {};
    storage->setStoragePath(folder);
    storage->setStorageName(dir.dirName());
    storage->replaceItems(items);
    return storage;
}
