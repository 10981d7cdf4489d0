#pragma once

#include "foundation/OrderedDict.h"
#include "foundation/Result.h"
#include "model/StringStorage.h"

#include <QList>
#include <QString>

// Makes the storages folder an iCloud restore puts in place of the live one:
// a copy of the live folder whose archive holds the live storages, with the
// restored clips inserted on top of the clip history ("History", made when
// missing), and the restored notes groups and script types in place of the
// live ones, whose folders stay. Every restored notes group shares the folder
// "Group"; a script type's folder and a script's file take only the last part
// of the paths the backup recorded, so nothing is written outside the folder.
// Main thread only; the live storages are read, never changed.
class ICloudStoragesFolder
{
public:
    static inline const QString NotesFolderName = QStringLiteral("Group");

    // The folder to make; nothing may exist there yet.
    explicit ICloudStoragesFolder(const QString &folder);

    // The dictionaries of the clip, note and script records, in the database's order.
    Result<void> build(
        const QList<OrderedDict> &clips, const QList<OrderedDict> &notes, const QList<OrderedDict> &scripts);

    // The last part of a recorded path, or absent when it names no file or folder of its own
    // ("", "." or "..").
    static std::optional<QString> lastComponent(const QString &path);

private:
    // Copies of the live storages other than notes groups and script types; the live ones stay untouched.
    static QList<StringStoragePtr> keptStorages();
    void restoreClips(QList<StringStoragePtr> &storages, const QList<OrderedDict> &clips) const;
    StringStoragePtr notesStorage(const OrderedDict &dictionary) const;
    StringStoragePtr scriptsStorage(const OrderedDict &dictionary) const;
    Result<void> writeArchive(const QList<StringStoragePtr> &storages) const;

    QString m_folder;
};
