#include "StorageRegistry.h"

#include "foundation/AppFolders.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Logging.h"
#include "foundation/PropertyList.h"
#include "model/ClipDigestIndex.h"
#include "model/ModelObjects.h"
#include "model/NoteDescription.h"
#include "model/ScriptDescription.h"
#include "model/ScriptStorage.h"
#include "model/StorageRecovery.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <malloc.h>
#include <memory>

namespace {

// The storages of an archive's root array; absent when it holds anything else.
std::optional<QList<StringStoragePtr>> storagesOf(const QVariant &root)
{
    if (root.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QList<StringStoragePtr> storages;
    for (const QVariant &value : root.toList()) {
        const StringStoragePtr storage = StringStorage::fromArchivable(value);
        if (!storage)
            return std::nullopt;
        storages << storage;
    }
    return storages;
}

// Cuts UTF-8 text to at most `bytes` bytes without splitting a character.
QString cutToUtf8Bytes(const QString &text, qsizetype bytes)
{
    QString cut = text;
    while (cut.toUtf8().size() > bytes) {
        cut.chop(1);
        if (!cut.isEmpty() && cut.back().isHighSurrogate())
            cut.chop(1);
    }
    return cut;
}

// New item files are numbered after those of the storages' items, without looking at every lower name.
void continueNumbersAfter(const QList<StringStoragePtr> &storages)
{
    QList<StorageItemPtr> items;
    for (const StringStoragePtr &storage : storages)
        items += storage->storageDescription();
    StringsRegistry::continueAfter(items);
}

// Where a folder recorded in the archive lies now. A data folder moved or copied elsewhere keeps an
// archive that names the old place: a folder recorded outside the storages folder, or gone, is looked for
// in the storages folder by its name. Absent when the recorded folder stays or none is found.
std::optional<QString> folderNow(const QString &recorded, const QString &storagesFolder)
{
    const QString inside = QDir::cleanPath(storagesFolder) + QLatin1Char('/');
    if (QDir::cleanPath(recorded).startsWith(inside) && QFileInfo::exists(recorded))
        return std::nullopt;
    const QString found = inside + QFileInfo(recorded).fileName();
    if (found == recorded || !QFileInfo(found).isDir())
        return std::nullopt;
    return found;
}

// The folders recorded in an archive, each looked at once: thousands of items share a few folders.
class FolderMoves
{
public:
    explicit FolderMoves(QString storagesFolder)
        : m_storagesFolder(std::move(storagesFolder))
    { }

    // Where the recorded folder lies now, or absent when it stays.
    std::optional<QString> moved(const QString &recorded)
    {
        auto known = m_folders.constFind(recorded);
        if (known == m_folders.cend())
            known = m_folders.insert(recorded, folderNow(recorded, m_storagesFolder));
        return *known;
    }

    // Leads the items' paths that folderNow moves into the storages folder; true when any changed.
    bool relocate(const QList<StorageItemPtr> &items)
    {
        bool changed = false;
        for (const StorageItemPtr &item : items) {
            const QString path = item->filePath();
            const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
            if (slash <= 0)
                continue;
            if (const std::optional<QString> folder = moved(path.left(slash))) {
                item->setFilePath(*folder + path.mid(slash));
                changed = true;
            }
        }
        return changed;
    }

private:
    QString m_storagesFolder;
    QHash<QString, std::optional<QString>> m_folders;
};

// Leads the paths of the storages and their items that folderNow moves into the storages folder; true
// when any path changed.
bool relocate(const QList<StringStoragePtr> &storages, const QString &storagesFolder)
{
    FolderMoves moves(storagesFolder);
    bool changed = false;
    for (const StringStoragePtr &storage : storages) {
        if (const std::optional<QString> folder = moves.moved(storage->storagePath())) {
            storage->setStoragePath(*folder);
            changed = true;
        }
        changed = moves.relocate(storage->storageDescription()) || changed;
    }
    return changed;
}

// The items of a batch of a storage's values; absent when one is no item.
std::optional<QList<StorageItemPtr>> itemsOf(const QVariantList &values)
{
    QList<StorageItemPtr> items;
    items.reserve(values.size());
    for (const QVariant &value : values) {
        const StorageItemPtr item = StorageItem::fromArchivable(value);
        if (!item)
            return std::nullopt;
        items << item;
    }
    return items;
}

// Lets the clip index learn the texts of the clips in the storages, away from the main thread.
void fillClipIndex(const QList<StringStoragePtr> &storages)
{
    QList<StorageItemPtr> clips;
    for (const StringStoragePtr &storage : storages) {
        if (storage->isClippings())
            clips += storage->storageDescription();
    }
    if (!clips.isEmpty())
        ClipDigestIndex::instance().fill(clips);
}

} // namespace

StorageRegistry &StorageRegistry::sharedRegistry()
{
    return ModelObjects::current().storages();
}

void StorageRegistry::loadInBackground()
{
    ModelObjects::current().makeStoragesToLoad();
}

void StorageRegistry::flushShared()
{
    if (StorageRegistry *registry = ModelObjects::current().find<StorageRegistry>())
        registry->flush();
}

void StorageRegistry::resetForTesting()
{
    ModelObjects &objects = ModelObjects::current();
    objects.forget<StorageRegistry>();
    objects.forget<ClipDigestIndex>();
    StringsRegistry::resetForTesting();
}

StorageRegistry::StorageRegistry()
    : m_writer([this] { return snapshot(); })
{
    registerArchivedClasses();
    connect(&m_writer, &BackgroundFileWriter::written, this, [](bool ok, const QString &error) {
        if (ok)
            qCDebug(lcModel, SynchronizeLog, qUtf8Printable(dataPath()));
        else
            qCWarning(lcModel).noquote()
                << QStringLiteral("The storages archive %1 could not be written: %2").arg(dataPath(), error);
    });
    m_observer = NotificationCenter::defaultCenter().addObserver(
        StringStorage::StorageUpdatedNotification, [this](const Notification &) { synchronize(); });
}

StorageRegistry::~StorageRegistry()
{
    NotificationCenter::defaultCenter().removeObserver(m_observer);
    // The clip index is not asked to stop here: at the program's end it may be gone already.
    finishLoading();
    m_writer.flush();
}

struct StorageRegistry::Reading
{
    QMutex mutex;
    QList<ReadStep> steps;
};

void StorageRegistry::startLoading()
{
    if (!m_loading || m_reading)
        return;
    m_reading = std::make_shared<Reading>();
    auto hand = [this, reading = m_reading](ReadStep step) {
        {
            const QMutexLocker locker(&reading->mutex);
            reading->steps.append(std::move(step));
        }
        QMetaObject::invokeMethod(
            this, [this] { takeNextStep(); }, Qt::QueuedConnection);
    };
    m_reader.start([hand, path = dataPath(), mainThread = thread()] { readInSteps(path, mainThread, hand); });
}

void StorageRegistry::readInSteps(
    const QString &path, QThread *mainThread, const std::function<void(ReadStep)> &hand)
{
    QString error;
    {
        std::optional<StagedUnarchiver> rest;
        ArchiveContents first = readArchive(path, &rest);
        // Made on this thread, the storages must belong to the main one to get its queued calls.
        for (const StringStoragePtr &storage : first.storages.value_or(QList<StringStoragePtr>()))
            storage->moveToThread(mainThread);
        hand({ std::move(first), {}, {}, false, {} });
        if (rest)
            error = readOlderItems(*rest, QFileInfo(path).absolutePath(), hand);
    }
    // The passing tree of the whole archive (tens of megabytes at 10,000 clips) is freed by now;
    // the allocator is asked to give it back rather than keep it for a program that will not
    // need it again.
    malloc_trim(0);
    hand({ std::nullopt, {}, {}, true, error });
}

QString StorageRegistry::readOlderItems(
    StagedUnarchiver &rest, const QString &storagesFolder, const std::function<void(ReadStep)> &hand)
{
    FolderMoves moves(storagesFolder);
    for (;;) {
        Result<StagedUnarchiver::Batch> batch = rest.next(ItemBatch);
        if (!batch)
            return batch.error();
        if (batch->values.isEmpty())
            return {};
        const StringStoragePtr storage = StringStorage::fromArchivable(batch->holder);
        std::optional<QList<StorageItemPtr>> items = itemsOf(batch->values);
        if (!storage || !items)
            return QStringLiteral("a storage holds something that is no item");
        // Any relocation was noted with the first items, whose folders these share.
        moves.relocate(*items);
        StringsRegistry::continueAfter(*items);
        hand({ std::nullopt, storage, std::move(*items), false, {} });
    }
}

void StorageRegistry::takeNextStep()
{
    std::optional<ReadStep> step;
    {
        const QMutexLocker locker(&m_reading->mutex);
        if (!m_reading->steps.isEmpty())
            step = m_reading->steps.takeFirst();
    }
    if (!step || !m_loading)
        return;
    if (step->first)
        takeFirstItems(*step->first);
    else if (step->last)
        endLoading(step->error);
    else
        takeOlderItems(step->storage, step->items);
}

void StorageRegistry::takeFirstItems(const ArchiveContents &contents)
{
    const QList<StringStoragePtr> addedMeanwhile = m_storages;
    emit storagesAboutToBeReset();
    takeContents(contents);
    m_readStorages = m_storages;
    m_readWatch = std::make_unique<QObject>();
    for (const StringStoragePtr &storage : std::as_const(m_readStorages)) {
        const StringStorage *held = storage.data();
        connect(held, &StringStorage::itemsAboutToBeReset, m_readWatch.get(),
            [this, held] { m_replacedWhileReading.insert(held); });
    }
    m_storages += addedMeanwhile;
    emit storagesReset();
    postUpdated();
    qCInfo(
        lcModel, ReadableLog, static_cast<long long>(m_storages.size()), static_cast<long long>(itemCount()));
}

void StorageRegistry::takeOlderItems(const StringStoragePtr &storage, const QList<StorageItemPtr> &items)
{
    if (!m_replacedWhileReading.contains(storage.data()))
        storage->appendReadItems(items);
}

void StorageRegistry::endLoading(const QString &error)
{
    m_loading = false;
    m_readWatch.reset();
    if (!error.isEmpty()) {
        emit storagesAboutToBeReset();
        QList<StringStoragePtr> addedMeanwhile = m_storages;
        addedMeanwhile.removeIf(
            [this](const StringStoragePtr &storage) { return m_readStorages.contains(storage); });
        takeContents({ std::nullopt, error });
        m_storages += addedMeanwhile;
        emit storagesReset();
    }
    m_readStorages.clear();
    m_replacedWhileReading.clear();
    fillClipIndex(m_storages);
    // What changed meanwhile, and the paths led into a moved data folder, have not been written yet.
    if (std::exchange(m_writeDue, false))
        synchronize();
    postUpdated();
    qCInfo(
        lcModel, LoadedLog, static_cast<long long>(m_storages.size()), static_cast<long long>(itemCount()));
    emit loaded();
}

void StorageRegistry::finishLoading()
{
    if (!m_loading)
        return;
    if (!m_reading) {
        takeFirstItems(readArchive(dataPath()));
        endLoading({});
        return;
    }
    m_reader.waitForDone();
    while (m_loading)
        takeNextStep();
}

void StorageRegistry::whenLoaded(QObject *context, std::function<void()> action)
{
    if (isLoaded())
        action();
    else
        connect(this, &StorageRegistry::loaded, context, std::move(action), Qt::SingleShotConnection);
}

void StorageRegistry::registerArchivedClasses()
{
    static const bool registered = [] {
        StringDescription::registerArchivedClass();
        NoteDescription::registerArchivedClass();
        ScriptDescription::registerArchivedClass();
        StringStorage::registerArchivedClass();
        ScriptStorage::registerArchivedClass();
        return true;
    }();
    Q_UNUSED(registered)
}

QString StorageRegistry::storagesPath()
{
    return QDir(AppFolders::applicationSupport()).filePath(StoragesFolderName);
}

QString StorageRegistry::dataPath()
{
    return storagesPath() + QLatin1Char('/') + DataFileName;
}

QString StorageRegistry::folderNameFor(const QString &storageName)
{
    QString name = storageName;
    name.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QChar(0), QLatin1Char('_'));
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        name.prepend(QLatin1Char('_'));
    return cutToUtf8Bytes(name, MaximumFolderNameBytes);
}

StringStoragePtr StorageRegistry::storageWithName(const QString &name, const QString &type) const
{
    for (const StringStoragePtr &storage : m_storages) {
        if (storage->storageName() == name && storage->storageType() == type)
            return storage;
    }
    return {};
}

QList<StringStoragePtr> StorageRegistry::storagesWithType(const QString &type) const
{
    QList<StringStoragePtr> found;
    for (const StringStoragePtr &storage : m_storages) {
        if (storage->storageType() == type)
            found << storage;
    }
    return found;
}

StringStoragePtr StorageRegistry::createStorageWithName(const QString &name, const QString &type)
{
    QString unique = name;
    for (qint64 n = 1; storageWithName(unique, type); ++n)
        unique = name + QString::number(n);

    const QString folder = QDir(storagesPath()).filePath(folderNameFor(unique));
    if (!QDir().mkpath(folder))
        qCWarning(lcModel) << "could not make the storage folder" << folder;

    StringStoragePtr storage = type == StringStorage::ScriptsType ? QSharedPointer<ScriptStorage>::create()
                                                                  : StringStoragePtr::create();
    storage->setStoragePath(folder);
    storage->setStorageName(unique);
    storage->setStorageType(type);
    addStorage(storage);
    return storage;
}

bool StorageRegistry::createDemoStorage(const QString &name, const QString &type) const
{
    return !storageWithName(name, type).isNull();
}

void StorageRegistry::addStorage(const StringStoragePtr &storage)
{
    const int row = int(m_storages.size());
    emit storageAboutToBeAdded(storage.data(), row);
    m_storages << storage;
    fillClipIndex({ storage });
    emit storageAdded(storage.data(), row);
    postUpdated();
    synchronize();
}

void StorageRegistry::removeStorageWithName(const QString &name, const QString &type)
{
    const StringStoragePtr storage = storageWithName(name, type);
    if (!storage)
        return;
    const int row = int(m_storages.indexOf(storage));
    emit storageAboutToBeRemoved(storage.data(), row);
    m_storages.removeAt(row);
    emit storageRemoved(storage.data(), row);
    postUpdated();
    synchronize();
}

void StorageRegistry::renameStorage(const StringStoragePtr &storage, const QString &name)
{
    const qsizetype row = m_storages.indexOf(storage);
    if (row < 0 || storage->storageName() == name)
        return;
    storage->setStorageName(name);
    emit storageChanged(storage.data(), int(row));
    postUpdated();
    synchronize();
}

void StorageRegistry::setStorages(const QList<StringStoragePtr> &storages)
{
    emit storagesAboutToBeReset();
    m_storages = storages;
    emit storagesReset();
}

void StorageRegistry::synchronize()
{
    // An archive written before the read one has been taken in whole would lose what is not read yet.
    if (m_loading)
        m_writeDue = true;
    else
        m_writer.schedule();
}

void StorageRegistry::flush()
{
    finishLoading();
    // Copies waiting for the clip index to learn the history are stored now, to be written below.
    ClipDigestIndex::instance().stopLearning();
    m_writer.flush();
}

BackgroundFileWriter::Snapshot StorageRegistry::snapshot() const
{
    QList<StringStorage::Frozen> frozen;
    frozen.reserve(m_storages.size());
    for (const StringStoragePtr &storage : m_storages)
        frozen << storage->frozen();
    // Streamed into the file: the archive of a large history made whole first would cost tens of
    // megabytes for every write.
    auto writeTo = [frozen](QIODevice &file) {
        QHash<const StorageItem *, StorageItemPtr> itemCopies;
        QVariantList storages;
        storages.reserve(frozen.size());
        for (const StringStorage::Frozen &storage : frozen)
            storages << StringStorage::thawed(storage, itemCopies)->toArchivable();
        return KeyedArchiver::writeBinary(QVariant(storages), file);
    };
    return { dataPath(), {}, false, std::move(writeTo) };
}

void StorageRegistry::updateFromDisk()
{
    finishLoading();
    emit storagesAboutToBeReset();
    readFromDisk();
    emit storagesReset();
}

void StorageRegistry::readFromDisk()
{
    m_writer.flush();
    m_storages.clear();
    takeContents(readArchive(dataPath()));
    fillClipIndex(m_storages);
}

StorageRegistry::ArchiveContents StorageRegistry::readArchive(
    const QString &path, std::optional<StagedUnarchiver> *rest)
{
    QFile file(path);
    if (!file.exists())
        return { std::nullopt, {}, true };
    if (!file.open(QIODevice::ReadOnly))
        return { std::nullopt, file.errorString() };
    const QByteArray data = file.readAll();
    std::optional<Result<QVariant>> root;
    if (rest) {
        Result<StagedUnarchiver> staged = StagedUnarchiver::open(data, FirstItems);
        root = staged ? Result<QVariant>(staged->root()) : Result<QVariant>::failure(staged);
        if (staged)
            rest->emplace(std::move(staged).value());
    } else {
        root = KeyedUnarchiver::unarchiveObject(data);
    }
    if (const auto storages = *root ? storagesOf(**root) : std::nullopt) {
        const bool relocated = relocate(*storages, QFileInfo(path).absolutePath());
        continueNumbersAfter(*storages);
        return { storages, {}, false, relocated };
    }
    if (rest)
        rest->reset();
    return { std::nullopt, *root ? QStringLiteral("it holds no list of storages") : root->error() };
}

void StorageRegistry::takeContents(const ArchiveContents &contents)
{
    if (contents.storages) {
        m_storages = *contents.storages;
        for (const StringStoragePtr &storage : std::as_const(m_storages))
            storage->observeItemEdits();
        if (contents.relocated) {
            qCInfo(lcModel, RelocatedLog, qUtf8Printable(storagesPath()));
            synchronize();
        }
    } else if (!contents.missing) {
        PropertyList::moveAside(dataPath(), contents.error);
        rebuildFromItemFiles();
    }
}

void StorageRegistry::rebuildFromItemFiles()
{
    m_storages = StorageRecovery::storagesFromFolder(storagesPath());
    if (m_storages.isEmpty())
        return;
    qCWarning(lcModel).noquote() << QStringLiteral("Rebuilt %1 storages with %2 items from the files in %3")
                                        .arg(m_storages.size())
                                        .arg(itemCount())
                                        .arg(storagesPath());
    synchronize();
}

// An item may be held by two storages (a clip copied into a notes group), but
// its file lies in one folder: it moves with the storage whose folder held it.
// An item whose folder none of its storages had moves with the first of them.
void StorageRegistry::updateLocalPath()
{
    // Every item's files move, so every shown name may read another file.
    emit storagesAboutToBeReset();
    const QDir storagesFolder(storagesPath());
    QHash<const StorageItem *, QString> newFolders;
    for (const StringStoragePtr &storage : m_storages) {
        QString folder;
        if (storage->storageType() == StringStorage::ClippingsType)
            folder = storagesFolder.filePath(HistoryName);
        else if (storage->storageType() == StringStorage::NotesType
            || storage->storageType() == StringStorage::ScriptsType)
            folder = storagesFolder.filePath(QFileInfo(storage->storagePath()).fileName());
        else
            continue;
        const QString oldFolder = QFileInfo(storage->storagePath()).fileName();
        storage->setStoragePath(folder);
        for (const StorageItemPtr &item : storage->storageDescription()) {
            const bool ownFolder = QFileInfo(item->filePath()).dir().dirName() == oldFolder;
            if (ownFolder || !newFolders.contains(item.data()))
                newFolders.insert(item.data(), folder);
        }
    }
    for (const StringStoragePtr &storage : m_storages) {
        for (const StorageItemPtr &item : storage->storageDescription()) {
            if (const auto folder = newFolders.constFind(item.data()); folder != newFolders.cend())
                item->setFilePath(*folder + QLatin1Char('/') + QFileInfo(item->filePath()).fileName());
        }
    }
    fillClipIndex(m_storages);
    emit storagesReset();
    synchronize();
}

qsizetype StorageRegistry::itemCount() const
{
    qsizetype items = 0;
    for (const StringStoragePtr &storage : m_storages)
        items += storage->storageDescription().size();
    return items;
}

void StorageRegistry::postUpdated()
{
    NotificationCenter::defaultCenter().post(RegistryUpdatedNotification, this);
}
