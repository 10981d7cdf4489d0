/*
 * Builds a storages folder for a restore out of the live storages and the dictionaries read from
 * the backup. build saves the live item, then copies the live folder to m_folder, or makes an
 * empty one there. It then takes copies of the kept live storages, adds the restored clips to the
 * history among them, and appends one new storage per notes dictionary and per usable scripts
 * dictionary. writeArchive then writes all of them as one keyed archive. Every restored file and
 * folder goes under m_folder, which is the only state the steps share.
 */
#include "ICloudStoragesFolder.h"

#include "backup/BackupItem.h"
#include "backup/ICloudDictionaries.h"
#include "backup/SafeFs.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/Logging.h"
#include "model/NoteDescription.h"
#include "model/ScriptStorage.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"

#include <QDir>
#include <QSaveFile>

namespace {

// The item dictionaries of a storage dictionary; other values are left out and logged.
QList<OrderedDict> itemDictionaries(const OrderedDict &storage)
{
    // A storage with no ItemsKey gives an invalid QVariant, whose toList() is empty, so the
    // storage comes back with no items rather than failing.
    QList<OrderedDict> items;
    for (const QVariant &item : storage.value(ICloudDictionaries::ItemsKey).toList()) {
        if (item.metaType() == QMetaType::fromType<OrderedDict>())
            items << item.value<OrderedDict>();
        else
            qCWarning(lcBackup, "An item of the restored storage %s is no dictionary and is left out",
                qUtf8Printable(storage.value(ICloudDictionaries::StorageNameKey).toString()));
    }
    return items;
}

// What a restored item carries beside its text and name.
void takeOrigin(StorageItem &item, const OrderedDict &dictionary)
{
    // The context is stored as the raw QVariant, while the other four are read as strings; a
    // missing key gives an empty string.
    item.setContext(dictionary.value(StorageItem::ContextKey));
    item.setApplication(dictionary.value(StorageItem::ApplicationKey).toString());
    item.setDate(dictionary.value(StorageItem::DateKey).toString());
    item.setInfo(dictionary.value(StorageItem::InfoKey).toString());
    item.setCid(dictionary.value(StorageItem::CidKey).toString());
}

// Fills in the storage it is given and returns it, so a ScriptStorage can be passed in and still
// come back as a StringStoragePtr. Only the name and data type are read from the dictionary; the
// type and folder are set by the caller.
StringStoragePtr newStorage(
    StringStoragePtr storage, const OrderedDict &dictionary, const QString &type, const QString &folder)
{
    storage->setStorageName(dictionary.value(ICloudDictionaries::StorageNameKey).toString());
    storage->setStorageType(type);
    storage->setStoragePath(folder);
    storage->setStoragDataType(dictionary.value(ICloudDictionaries::StorageDataTypeKey).toString());
    return storage;
}

} // namespace

ICloudStoragesFolder::ICloudStoragesFolder(const QString &folder)
    : m_folder(folder)
{ }

std::optional<QString> ICloudStoragesFolder::lastComponent(const QString &path)
{
    // Taken as it stands: "a/b/." and "a/b/.." would name another folder, "a/b/" none.
    const QString last = path.section(QLatin1Char('/'), -1);
    if (last.isEmpty() || last == QLatin1String(".") || last == QLatin1String(".."))
        return std::nullopt;
    return last;
}

Result<void> ICloudStoragesFolder::build(
    const QList<OrderedDict> &clips, const QList<OrderedDict> &notes, const QList<OrderedDict> &scripts)
{
    // The copy holds every live item's files, so the clips already there stay.
    if (auto saved = BackupItem::saveLiveItem(BackupItem::Storages); !saved)
        return saved;
    const QString live = BackupItem::livePath(BackupItem::Storages);
    // With no live folder, only the empty m_folder is made, split into parent and name:
    // "/tmp/r/Storages" becomes makeFolders("/tmp/r", "Storages").
    if (auto copied = QFileInfo::exists(live)
            ? SafeFs::copyItem(live, m_folder)
            : SafeFs::makeFolders(QFileInfo(m_folder).path(), QFileInfo(m_folder).fileName());
        !copied)
        return copied;
    // The kept storages come first in the archive, then the notes groups, then the script types,
    // each group in the order its dictionaries were given.
    QList<StringStoragePtr> storages = keptStorages();
    restoreClips(storages, clips);
    for (const OrderedDict &dictionary : notes)
        storages << notesStorage(dictionary);
    for (const OrderedDict &dictionary : scripts) {
        if (StringStoragePtr storage = scriptsStorage(dictionary))
            storages << storage;
    }
    // The archive is written last, after every folder and clip file it lists has been made under
    // m_folder.
    return writeArchive(storages);
}

QList<StringStoragePtr> ICloudStoragesFolder::keptStorages()
{
    QList<StringStoragePtr> kept;
    // One map is passed to every thawed call, keyed by the address of the live item being copied.
    QHash<const StorageItem *, StorageItemPtr> itemCopies;
    for (const StringStoragePtr &storage : StorageRegistry::sharedRegistry().storages()) {
        if (storage->storageType() != StringStorage::NotesType
            && storage->storageType() != StringStorage::ScriptsType)
            kept << StringStorage::thawed(storage->frozen(), itemCopies);
    }
    return kept;
}

void ICloudStoragesFolder::restoreClips(
    QList<StringStoragePtr> &storages, const QList<OrderedDict> &clips) const
{
    // Only the first clippings storage named History is used; without one, a new one is made and
    // appended after the kept storages.
    const auto history = std::find_if(storages.begin(), storages.end(), [](const StringStoragePtr &storage) {
        return storage->isClippings() && storage->storageName() == StorageRegistry::HistoryName;
    });
    StringStoragePtr clipStorage = history != storages.end() ? *history : StringStoragePtr::create();
    if (history == storages.end()) {
        clipStorage->setStorageName(StorageRegistry::HistoryName);
        clipStorage->setStorageType(StringStorage::ClippingsType);
        storages << clipStorage;
    }
    // New clip files go into the copy; the archive is read with every path under the live folder.
    const QString folder = QDir(m_folder).filePath(StorageRegistry::HistoryName);
    QDir().mkpath(folder);
    // This is set even on a found history, so its path is moved from the live folder to the copy.
    clipStorage->setStoragePath(folder);
    // Each clip is inserted in the order the records came.
    for (const OrderedDict &clip : clips)
        clipStorage->insertDictionaryData(clip);
}

StringStoragePtr ICloudStoragesFolder::notesStorage(const OrderedDict &dictionary) const
{
    // All notes groups share this one folder.
    const QString folder = QDir(m_folder).filePath(NotesFolderName);
    QDir().mkpath(folder);
    StringStoragePtr storage
        = newStorage(StringStoragePtr::create(), dictionary, StringStorage::NotesType, folder);
    // Each goes on top, so the group lists its notes in the reverse of the backed-up order.
    for (const OrderedDict &item : itemDictionaries(dictionary)) {
        auto note = StringsRegistry::createNoteDescriptionWithDictionaryData<NoteDescription>(item, folder);
        takeOrigin(*note, item);
        storage->insertNoteDescription(note);
    }
    return storage;
}

StringStoragePtr ICloudStoragesFolder::scriptsStorage(const OrderedDict &dictionary) const
{
    const QString recordedFolder = dictionary.value(ICloudDictionaries::StoragePathKey).toString();
    const std::optional<QString> folderName = lastComponent(recordedFolder);
    if (!folderName) {
        qCWarning(lcBackup, "The restored script type %s names no folder (%s) and is left out",
            qUtf8Printable(dictionary.value(ICloudDictionaries::StorageNameKey).toString()),
            qUtf8Printable(recordedFolder));
        return nullptr;
    }
    // A recorded "/Users/x/Scripts/Python" gives m_folder/Python; only the last part of the
    // recorded path is used.
    const QString folder = QDir(m_folder).filePath(*folderName);
    QDir().mkpath(folder);
    StringStoragePtr storage
        = newStorage(QSharedPointer<ScriptStorage>::create(), dictionary, StringStorage::ScriptsType, folder);
    // The paths already given out within this one script type.
    QSet<QString> written;
    for (const OrderedDict &item : itemDictionaries(dictionary)) {
        const QString recordedFile = item.value(StorageItem::FilePathKey).toString();
        const std::optional<QString> fileName = lastComponent(recordedFile);
        if (!fileName) {
            qCWarning(lcBackup, "A restored script names no file (%s) and is left out",
                qUtf8Printable(recordedFile));
            continue;
        }
        // Two scripts of the backup never share one file.
        QString path = QDir(folder).filePath(*fileName);
        // Two items that both record ".../a.py" get m_folder/Python/a.py for the first, and a new
        // path from findNewPathForScript for the second.
        if (written.contains(path))
            path = StringsRegistry::findNewPathForScript(folder);
        written.insert(path);
        auto script = QSharedPointer<ScriptDescription>::create();
        script->setFilePath(path);
        script->setDateModified(item.value(StorageItem::DateModifiedKey).toDateTime());
        script->setLanguageType(item.value(ScriptDescription::LanguageTypeKey).toString());
        takeOrigin(*script, item);
        // The name is set after takeOrigin, from its own key.
        script->setName(item.value(StringsRegistry::DictionaryNameKey).toString());
        script->setScript(item.value(ICloudDictionaries::ScriptKey).toString());
        storage->insertScriptDescription(script);
    }
    return storage;
}

Result<void> ICloudStoragesFolder::writeArchive(const QList<StringStoragePtr> &storages) const
{
    QVariantList archivable;
    for (const StringStoragePtr &storage : storages)
        archivable << storage->toArchivable();
    const Result<QByteArray> archive
        = KeyedArchiver::archivedData(QVariant(archivable), KeyedArchiver::Form::Binary);
    if (!archive)
        return Result<void>::failure(archive);
    const QString path = QDir(m_folder).filePath(StorageRegistry::DataFileName);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed or
    // short write leaves no partial data file at path.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(*archive) != archive->size() || !file.commit())
        return Result<void>::failure(
            SafeFs::failureText(QStringLiteral("Could not write"), path, file.errorString()));
    return {};
}
