#pragma once

#include "backup/BackupTarget.h"
#include "foundation/OrderedDict.h"
#include "web/ICloudRecordStore.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// Backs the shortcuts and the storages up as records of the user's private
// cloud database: one "Shortcuts" record per root group, one "Clips" record
// per clip of the history, one "Notes" record per notes group and one
// "Scripts" record per script type, each with the keyed archive of its
// dictionary in the field "data". The general item is not carried. A type's
// new records are all written before its old ones are deleted, so a failed
// write leaves the backup before it whole (beside what was written).
// A restore fetches the records into files of the live items' form, which
// replace the live ones by the same road as any other restore.
class ICloudTarget : public BackupTarget
{
public:
    static inline const QString ShortcutsType = QStringLiteral("Shortcuts");
    static inline const QString ClipsType = QStringLiteral("Clips");
    static inline const QString NotesType = QStringLiteral("Notes");
    static inline const QString ScriptsType = QStringLiteral("Scripts");

    explicit ICloudTarget(ICloudRecordStore &store);

    Kind kind() const override { return ICloud; }
    void getReady(Ready ready) override;
    bool carries(BackupItem::Kind item) const override { return item != BackupItem::General; }
    void backUp(BackupItem::Kind item, StepDone done) override;
    // The shortcuts come as a shortcut file, the storages as a storages folder: the live one with the
    // restored clips on top of the history and the restored notes groups and script types in place
    // of the live ones.
    void fetch(BackupItem::Kind item, const QString &destination, Fetched done) override;

    // The whole tree, whatever the Shortcuts tab's search shows.
    void uploadShortcutsToIcloud(StepDone done);
    void uploadClipsToIcloud(StepDone done);
    void uploadNotesToIcloud(StepDone done);
    void uploadScriptsToIcloud(StepDone done);

private:
    using Dictionaries = std::function<void(bool success, const QString &error, const QList<OrderedDict> &)>;

    void writeRecords(const QString &recordType, const QList<OrderedDict> &dictionaries, StepDone done);
    // The dictionaries of every record of the type; a record whose "data" is missing or holds no
    // dictionary is left out and logged.
    void readRecords(const QString &recordType, Dictionaries done);
    void fetchShortcuts(const QString &destination, const Fetched &done);
    void fetchStorages(const QString &destination, const Fetched &done);
    struct StoragesFetch;
    void readStoragesFrom(const std::shared_ptr<StoragesFetch> &fetch);

    ICloudRecordStore &m_store;
};
