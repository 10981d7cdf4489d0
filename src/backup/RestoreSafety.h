#pragma once

#include "backup/BackupItem.h"
#include "foundation/Result.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

// Puts the items a restore fetched in place of the live ones without losing
// anything: every fetched item is checked before the first live item is
// replaced; what is replaced is moved to "restore-safety/<yyyyMMdd-HHmmss>/"
// in the data folder, of which the newest three are kept; and a failure
// part-way puts back what the restore had replaced. Reloading the replaced items is the caller's. Main thread
// only.
class RestoreSafety
{
public:
    static inline const QString FolderName = QStringLiteral("restore-safety");
    static constexpr int KeptCopies = 3;

    // The fetched copy of each item to restore: a file, or for the storages a zip file or a folder.
    using Fetched = QMap<BackupItem::Kind, QString>;

    // The staging folder holds what the restore fetched; unpacked storages are written into it too.
    explicit RestoreSafety(const QString &stagingFolder);

    // Checks every item, keeps a safety copy of the live ones and swaps the fetched ones in. Restored
    // storages are laid over the live ones when merging (files the backup lacks stay), else replace them.
    Result<void> replace(const Fetched &fetched, bool mergeStorages, const QDateTime &now);
    // The live items the last replace changed, put back or not: the ones to read again.
    const QList<BackupItem::Kind> &touched() const { return m_touched; }

    static QString safetyRoot();

private:
    // What is to replace the live item once it passed its check: the general item must hold a
    // dictionary, the shortcut file a shortcut tree, the storages their archive "storages.dat".
    Result<QString> prepare(BackupItem::Kind kind, const QString &fetched, bool mergeStorages);
    Result<QString> prepareStorages(const QString &fetched, bool merge);
    Result<QString> makeSafetyFolder(const QDateTime &now);
    // Moves the live item into the safety folder and the prepared one into its place.
    Result<void> swapIn(BackupItem::Kind kind, const QString &prepared, const QString &safetyFolder);
    void putBack(const QString &safetyFolder);
    static void pruneSafetyCopies();

    QString m_staging;
    QList<BackupItem::Kind> m_touched;
};
