#pragma once

#include "foundation/BackgroundFileWriter.h"
#include "foundation/NotificationCenter.h"
#include "foundation/StagedUnarchiver.h"
#include "model/StringStorage.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <optional>

// The one list of all storages: the clip history, the notes groups and the
// script types. It keeps them in the storages archive, a keyed archive in the
// storages folder that is written again after every change of any storage.
// An archive that exists but cannot be read is moved aside, never written over.
// A data folder moved or copied elsewhere is followed: storages and items the
// archive records outside the storages folder, or in folders that are gone,
// are found there by their folder's name, and the archive is written again.
// Besides its notifications it tells the lists of storages which rows changed
// through the signals below. At the program's start the archive is read away
// from the main thread (loadInBackground), so a large clip history does not
// hold up the start: the storages appear with their newest items as soon as
// those have been read, and their older items follow in batches at the end of
// each, told by row. No archive is written until every item has been read.
class StorageRegistry : public QObject
{
    Q_OBJECT

public:
    static inline const QString StoragesFolderName = QStringLiteral("Storages");
    static inline const QString DataFileName = QStringLiteral("storages.dat");
    static inline const QString HistoryName = QStringLiteral("History");
    static inline const QString RegistryUpdatedNotification = QStringLiteral("StorageRegistryUpdated");
    static constexpr const char *SynchronizeLog = "synchronize writeToFile : %s";
    static constexpr const char *ReadableLog = "Storages readable: %lld storages, %lld items";
    static constexpr const char *LoadedLog = "Storages read in the background: %lld storages, %lld items";
    // A read in the background hands the storages over with this many of their newest items, then
    // the older ones in batches of this many.
    static constexpr qsizetype FirstItems = 500;
    static constexpr qsizetype ItemBatch = 2000;
    static constexpr const char *RelocatedLog = "The storages archive named another folder; it now names %s";
    // A storage's folder name is cut to this many bytes of UTF-8.
    static constexpr qsizetype MaximumFolderNameBytes = 200;

    // The registry, read from the archive at the first call.
    static StorageRegistry &sharedRegistry();
    // Makes the registry without reading the archive yet (at the program's
    // start, before anything asks for it); startLoading() then reads it away
    // from the main thread. Until it has been read the registry holds only the
    // storages added meanwhile (they stay after the read ones) and writes no
    // archive. Does nothing when the registry exists already.
    static void loadInBackground();
    // Drops the registry, the clip index and the numbers of new item files; the next call reads the
    // archive again.
    static void resetForTesting();
    // Writes what the archive still lacks, when the registry has been made (at quit).
    static void flushShared();

    static QString storagesPath();
    static QString dataPath();
    // The folder name of a storage name: "/" and NUL replaced, "", "." and
    // ".." mapped to names of their own, and the length capped, so the folder
    // always lies directly inside the storages folder.
    static QString folderNameFor(const QString &storageName);
    // Registers the archived classes of storages and items (done by the registry's first use).
    static void registerArchivedClasses();

    // The first storage of the name and type in registry order, or null.
    StringStoragePtr storageWithName(const QString &name, const QString &type) const;
    QList<StringStoragePtr> storagesWithType(const QString &type) const;
    // A new, empty storage under a name made unique within its type by a
    // number appended ("Notes", "Notes1", ...), with its folder made.
    StringStoragePtr createStorageWithName(const QString &name, const QString &type);
    // Whether a storage of the name and type exists; creates nothing.
    bool createDemoStorage(const QString &name, const QString &type) const;
    void addStorage(const StringStoragePtr &storage);
    // Removes the storage from the list; its folder and files stay.
    void removeStorageWithName(const QString &name, const QString &type);
    // Gives a held storage another name (its folder stays), posts and writes the archive.
    void renameStorage(const StringStoragePtr &storage, const QString &name);
    // Has the archive written again, away from the main thread, with the
    // storages as they are when the write starts; a failed write is logged and
    // otherwise ignored.
    void synchronize();
    // Takes in the archive being read, waiting for it, ends the clip index's
    // learning of the clips' texts, then writes at once what is not yet written
    // (at quit).
    void flush();
    // Starts reading the archive of a registry made by loadInBackground away from the main thread;
    // does nothing when it has been read or is being read.
    void startLoading();
    // Whether the archive has been read whole (always, unless loadInBackground made the registry).
    bool isLoaded() const { return !m_loading; }
    // Runs the action on the main thread once the archive has been read (at once
    // when it has been), unless the context object is gone by then.
    void whenLoaded(QObject *context, std::function<void()> action);
    // Replaces the list by the archive's content (written first with what is
    // due). When the archive cannot be read, the storages are rebuilt from the
    // item files that can.
    void updateFromDisk();
    // Moves every stored path under the current storages folder (after a restore).
    void updateLocalPath();

    const QList<StringStoragePtr> &storages() const { return m_storages; }
    void setStorages(const QList<StringStoragePtr> &storages);

    StorageRegistry(const StorageRegistry &) = delete;
    StorageRegistry &operator=(const StorageRegistry &) = delete;
    ~StorageRegistry() override;

signals:
    // Each change of the list comes between an about-to signal, sent while the
    // list is still as it was, and a done signal. Rows are positions in
    // storages(); the storage lets a list of one type pick its own.
    void storageAboutToBeAdded(StringStorage *storage, int row);
    void storageAdded(StringStorage *storage, int row);
    void storageAboutToBeRemoved(StringStorage *storage, int row);
    void storageRemoved(StringStorage *storage, int row);
    // The storage at the row was renamed.
    void storageChanged(StringStorage *storage, int row);
    // The whole list (or every storage's folder) was replaced.
    void storagesAboutToBeReset();
    void storagesReset();
    // The archive read by loadInBackground has been taken in whole (the storages came before, at a
    // reset, and their older items since).
    void loaded();

private:
    // What a read of the archive found: its storages, or why there are none.
    struct ArchiveContents
    {
        std::optional<QList<StringStoragePtr>> storages;
        QString error;
        bool missing = false;
        // Paths of the archive were led into the storages folder: it is to be written again.
        bool relocated = false;
    };

    // One step of a read in the background, handed from the reading thread to the main one: the
    // storages with their newest items, or older items of one storage, or the end of the read.
    struct ReadStep
    {
        std::optional<ArchiveContents> first;
        StringStoragePtr storage;
        QList<StorageItemPtr> items;
        bool last = false;
        QString error; // the last step's: why the older items could not be read
    };
    // The steps read and not yet taken in, shared by both threads.
    struct Reading;

    friend class ModelObjects;
    StorageRegistry();
    void readFromDisk();
    // Reads and unarchives the archive, and has new item files numbered after those of its items;
    // touches nothing else, so it may run on any thread. Given `rest`, reads only the newest items of
    // each storage and leaves the others to be read from `rest`.
    static ArchiveContents readArchive(const QString &path, std::optional<StagedUnarchiver> *rest = nullptr);
    // Runs on the reading thread: hands over the storages with their newest items, then the older
    // items in batches, then the end.
    static void readInSteps(
        const QString &path, QThread *mainThread, const std::function<void(ReadStep)> &hand);
    // Reads the older items that `rest` holds, a batch at a time; returns why they cannot be read.
    static QString readOlderItems(
        StagedUnarchiver &rest, const QString &storagesFolder, const std::function<void(ReadStep)> &hand);
    // Sets the storages from what the read found; an unreadable archive is moved aside and the
    // storages are rebuilt from the item files.
    void takeContents(const ArchiveContents &contents);
    // Takes in the next step read in the background, if one is waiting.
    void takeNextStep();
    void takeFirstItems(const ArchiveContents &contents);
    void takeOlderItems(const StringStoragePtr &storage, const QList<StorageItemPtr> &items);
    // Ends the read; after an error, the archive is moved aside and the storages read are rebuilt from
    // the item files.
    void endLoading(const QString &error);
    // Waits for the read started by startLoading (or reads here when none was) and takes its storages in.
    void finishLoading();
    void postUpdated();
    // The number of items of all storages together.
    qsizetype itemCount() const;
    void rebuildFromItemFiles();
    // The storages frozen, to write the archive from: their copies are made on the writing thread.
    BackgroundFileWriter::Snapshot snapshot() const;

    QList<StringStoragePtr> m_storages;
    NotificationCenter::Token m_observer = 0;
    BackgroundFileWriter m_writer;
    bool m_loading = false;
    // A write asked for while loading, made once everything has been read.
    bool m_writeDue = false;
    // Null until a read in the background starts.
    std::shared_ptr<Reading> m_reading;
    // The storages of the archive while their older items are read: held, so that the reading thread
    // never drops the last hold of one; and those whose items were replaced meanwhile (a history cleared),
    // which take no older items.
    QList<StringStoragePtr> m_readStorages;
    QSet<const StringStorage *> m_replacedWhileReading;
    std::unique_ptr<QObject> m_readWatch; // the context of the connections that note such replacements
    QThreadPool m_reader;
};
