/*
 * Moves the shortcuts and the storages to and from records of an ICloudRecordStore. For a backup,
 * each upload method turns the live data into dictionaries, and writeRecords archives them,
 * queries the type's old records, creates the new ones and then deletes the old. For a restore,
 * readRecords unarchives each record into a dictionary. fetchShortcuts writes those dictionaries
 * as a property list, while fetchStorages reads the three storage types one after another through
 * a shared StoragesFetch and then builds the folder with ICloudStoragesFolder. Every step answers
 * through a callback, and the callbacks capture this, so the target and its store must outlive
 * each call.
 */
#include "ICloudTarget.h"

#include "backup/ICloudDictionaries.h"
#include "backup/ICloudStoragesFolder.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/Logging.h"
#include "foundation/PropertyList.h"
#include "model/MDict.h"
#include "model/StorageRegistry.h"
#include "model/toDictFile.h"

#include <memory>

namespace {

QList<OrderedDict> storageDictionaries(const QString &type)
{
    QList<OrderedDict> dictionaries;
    // One dictionary per storage of the type, in the order the registry lists them.
    for (const StringStoragePtr &storage : StorageRegistry::sharedRegistry().storagesWithType(type))
        dictionaries << ICloudDictionaries::storageDictionary(*storage);
    return dictionaries;
}

} // namespace

// The storages' three record types, read one after the other.
struct ICloudTarget::StoragesFetch
{
    QString destination;
    Fetched done;
    // Grows by one list per type read; its size picks the next type to read.
    QList<QList<OrderedDict>> read;
};

ICloudTarget::ICloudTarget(ICloudRecordStore &store)
    : m_store(store)
{ }

void ICloudTarget::getReady(Ready ready)
{
    // Answered at once, from the store's availability alone.
    ready(m_store.isAvailable() ? Readiness::Ready : Readiness::Unavailable);
}

void ICloudTarget::backUp(BackupItem::Kind item, StepDone done)
{
    // Any other kind is handled as the storages: three record types, one after another.
    if (item == BackupItem::Shortcuts) {
        uploadShortcutsToIcloud(std::move(done));
        return;
    }
    // Clips, notes and scripts, in this order; the first failure ends the item.
    uploadClipsToIcloud([this, done](bool success, const QString &error) {
        if (!success) {
            done(false, error);
            return;
        }
        uploadNotesToIcloud([this, done](bool success, const QString &error) {
            success ? uploadScriptsToIcloud(done) : done(false, error);
        });
    });
}

void ICloudTarget::uploadShortcutsToIcloud(StepDone done)
{
    QList<OrderedDict> groups;
    // One dictionary per root node, so each root group becomes its own record.
    for (const ShortcutNode::Ptr &root : MDict::mainContent())
        groups << toDict::dictFromShortcutNode(*root);
    writeRecords(ShortcutsType, groups, std::move(done));
}

void ICloudTarget::uploadClipsToIcloud(StepDone done)
{
    QList<OrderedDict> clips;
    // Only the first clippings storage is sent. With none, the list stays empty, and once create
    // reports success the old Clips records are deleted all the same.
    const auto histories = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ClippingsType);
    if (!histories.isEmpty()) {
        for (const StorageItemPtr &item : histories.first()->storageDescription()) {
            // Items that are not a StyledItem are skipped.
            if (const auto *clip = dynamic_cast<const StyledItem *>(item.data()))
                clips << ICloudDictionaries::itemDictionary(*clip);
        }
    }
    writeRecords(ClipsType, clips, std::move(done));
}

void ICloudTarget::uploadNotesToIcloud(StepDone done)
{
    writeRecords(NotesType, storageDictionaries(StringStorage::NotesType), std::move(done));
}

void ICloudTarget::uploadScriptsToIcloud(StepDone done)
{
    writeRecords(ScriptsType, storageDictionaries(StringStorage::ScriptsType), std::move(done));
}

void ICloudTarget::writeRecords(
    const QString &recordType, const QList<OrderedDict> &dictionaries, StepDone done)
{
    QList<QByteArray> data;
    data.reserve(dictionaries.size());
    for (const OrderedDict &dictionary : dictionaries) {
        const Result<QByteArray> archived
            = KeyedArchiver::archivedData(QVariant::fromValue(dictionary), KeyedArchiver::Form::Binary);
        // Every dictionary is archived before any store call, so one failure ends the step with
        // nothing created or deleted.
        if (!archived) {
            answerLater(done, false, archived.error());
            return;
        }
        data << *archived;
    }
    // The records of the backup before go only once every new one is written.
    m_store.queryAll(recordType,
        [this, recordType, data, done = std::move(done)](
            bool success, const QString &error, const QList<ICloudRecordStore::Record> &old) {
            if (!success) {
                done(false, error);
                return;
            }
            // The names are taken from the query made before create, so the delete cannot reach
            // the records just written.
            QStringList oldNames;
            for (const ICloudRecordStore::Record &record : old)
                oldNames << record.name;
            m_store.create(recordType, data, [this, oldNames, done](bool success, const QString &error) {
                if (!success) {
                    done(false, error);
                    return;
                }
                // The delete's answer is the step's answer.
                m_store.deleteByName(oldNames, done);
            });
        });
}

void ICloudTarget::readRecords(const QString &recordType, Dictionaries done)
{
    m_store.queryAll(recordType,
        [recordType, done = std::move(done)](
            bool success, const QString &error, const QList<ICloudRecordStore::Record> &records) {
            QList<OrderedDict> dictionaries;
            for (const ICloudRecordStore::Record &record : records) {
                // A record with no data is logged like one whose data does not unarchive.
                const Result<QVariant> root = record.data
                    ? KeyedUnarchiver::unarchiveObject(*record.data)
                    : Result<QVariant>::failure(QStringLiteral("no data"));
                if (root && root->metaType() == QMetaType::fromType<OrderedDict>())
                    dictionaries << root->value<OrderedDict>();
                else
                    qCWarning(lcBackup,
                        "The iCloud record %s of type %s holds no dictionary and is left out: %s",
                        qUtf8Printable(record.name), qUtf8Printable(recordType),
                        qUtf8Printable(root ? QStringLiteral("another value") : root.error()));
            }
            // success and error are passed on as the store gave them; the list holds whatever
            // records unarchived.
            done(success, error, dictionaries);
        });
}

void ICloudTarget::fetch(BackupItem::Kind item, const QString &destination, Fetched done)
{
    // The General item, or any other kind, is answered as a failure with an empty error, through a
    // zero-delay timer, so after fetch has returned.
    if (item == BackupItem::Shortcuts)
        fetchShortcuts(destination, done);
    else if (item == BackupItem::Storages)
        fetchStorages(destination, done);
    else
        QTimer::singleShot(0, [done] { done(false, QString(), QString()); });
}

void ICloudTarget::fetchShortcuts(const QString &destination, const Fetched &done)
{
    readRecords(ShortcutsType,
        [destination, done](bool success, const QString &error, const QList<OrderedDict> &groups) {
            if (!success) {
                done(false, error, {});
                return;
            }
            // The groups in the order the database gave them, as the shortcut file holds its roots.
            QVariantList roots;
            for (const OrderedDict &group : groups)
                roots << QVariant::fromValue(group);
            // On a write failure, done gets the write's error text, but still receives the
            // destination.
            const Result<void> written = PropertyList::writeFile(destination, roots);
            done(written.ok(), written.ok() ? QString() : written.error(), destination);
        });
}

void ICloudTarget::fetchStorages(const QString &destination, const Fetched &done)
{
    // The shared state outlives each callback in the chain, since every reading step holds a copy
    // of the pointer.
    readStoragesFrom(std::make_shared<StoragesFetch>(StoragesFetch { destination, done, {} }));
}

void ICloudTarget::readStoragesFrom(const std::shared_ptr<StoragesFetch> &fetch)
{
    // Clips, notes, scripts; then the folder is made of what they hold.
    static const QStringList types { ClipsType, NotesType, ScriptsType };
    // read.size() picks the step: 0 reads Clips, 1 Notes, 2 Scripts, and 3 builds the folder from
    // read[0], read[1] and read[2].
    if (fetch->read.size() == types.size()) {
        ICloudStoragesFolder folder(fetch->destination);
        const Result<void> built = folder.build(fetch->read[0], fetch->read[1], fetch->read[2]);
        fetch->done(built.ok(), built.ok() ? QString() : built.error(), fetch->destination);
        return;
    }
    readRecords(types[fetch->read.size()],
        [this, fetch](bool success, const QString &error, const QList<OrderedDict> &read) {
            // A failure at any type ends the fetch; the types after it are not read.
            if (!success) {
                fetch->done(false, error, {});
                return;
            }
            fetch->read << read;
            readStoragesFrom(fetch);
        });
}
