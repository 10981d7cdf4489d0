/*
 * Replaces live items with fetched ones in three phases. First every fetched item is checked and
 * prepared, with storages unpacked or merged inside the staging folder. Next the live items are
 * saved and a new time-stamped safety folder is made, with older copies pruned. Last, each
 * prepared item is swapped in by moving the live one aside. swapIn records each kind in m_touched
 * before moving the new item in, and putBack walks that list to undo the swaps when a later one
 * fails.
 */
#include "RestoreSafety.h"

#include "backup/SafeFs.h"
#include "backup/ShortcutLibrary.h"
#include "backup/ZipArchive.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"
#include "model/StorageRegistry.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

// The message can say that nothing changed because prepare runs before any live item is touched. A
// kind missing from the map gives an empty item name.
Result<QString> refused(BackupItem::Kind kind, const QString &reason)
{
    static const QMap<BackupItem::Kind, QString> items {
        { BackupItem::General, QStringLiteral("general preferences") },
        { BackupItem::Shortcuts, QStringLiteral("shortcuts") },
        { BackupItem::Storages, QStringLiteral("clips, notes and scripts") },
    };
    return Result<QString>::failure(
        QStringLiteral("The %1 of the backup cannot be restored: %2. Nothing was changed.")
            .arg(items.value(kind), reason));
}

// Moves every file below the source to the same place below the target, over a file of the same name.
Result<void> overlay(const QString &source, const QString &target)
{
    // Hidden files are included. Folders are not listed themselves, so an empty folder in the
    // source is not recreated.
    QDirIterator files(source, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString file = files.next();
        const QString relative = QDir(source).relativeFilePath(file);
        // Builds the file's parent path below target; for a file at the top,
        // QFileInfo(relative).path() is ".".
        if (auto made = SafeFs::makeFolders(target, QFileInfo(relative).path()); !made)
            return made;
        const QString destination = QDir(target).filePath(relative);
        // A folder in the way fails rather than being replaced. An existing file is removed first,
        // since QFile::rename will not overwrite it. Each file leaves the source as it is moved.
        if (QFileInfo(destination).isDir() || (QFileInfo::exists(destination) && !QFile::remove(destination))
            || !QFile::rename(file, destination))
            return Result<void>::failure(
                SafeFs::failureText(QStringLiteral("Could not write"), destination, qt_error_string(errno)));
    }
    return {};
}

Result<void> makePath(const QString &path)
{
    // mkpath also succeeds when the folder already exists.
    if (QDir().mkpath(path))
        return {};
    return Result<void>::failure(
        SafeFs::failureText(QStringLiteral("Could not create"), path, qt_error_string(errno)));
}

} // namespace

RestoreSafety::RestoreSafety(const QString &stagingFolder)
    : m_staging(stagingFolder)
{ }

QString RestoreSafety::safetyRoot()
{
    return QDir(AppFolders::applicationSupport()).filePath(FolderName);
}

Result<void> RestoreSafety::replace(const Fetched &fetched, bool mergeStorages, const QDateTime &now)
{
    // Cleared first, so touched() reports this call only, even when an early check fails.
    m_touched.clear();
    QMap<BackupItem::Kind, QString> prepared;
    // Fetched is a QMap, so items are prepared and later swapped in kind order. The first refusal
    // ends the call before anything is saved.
    for (auto item = fetched.cbegin(); item != fetched.cend(); ++item) {
        const Result<QString> ready = prepare(item.key(), item.value(), mergeStorages);
        if (!ready)
            return Result<void>::failure(ready);
        prepared.insert(item.key(), *ready);
    }
    // The safety copy holds what the program holds now, unsaved changes included.
    for (const BackupItem::Kind kind : prepared.keys()) {
        // A failed save stops the restore before any safety folder exists.
        if (auto saved = BackupItem::saveLiveItem(kind); !saved)
            return saved;
    }
    const Result<QString> safetyFolder = makeSafetyFolder(now);
    if (!safetyFolder)
        return Result<void>::failure(safetyFolder);
    // Pruning runs after the new folder is made, so the new folder counts toward KeptCopies. For
    // example, with three older copies the one first by name is removed.
    pruneSafetyCopies();
    for (auto item = prepared.cbegin(); item != prepared.cend(); ++item) {
        // putBack undoes every kind already in m_touched. That includes the failing kind when its
        // live item had already been moved aside.
        if (auto swapped = swapIn(item.key(), item.value(), *safetyFolder); !swapped) {
            putBack(*safetyFolder);
            return swapped;
        }
    }
    return {};
}

Result<void> RestoreSafety::swapIn(
    BackupItem::Kind kind, const QString &prepared, const QString &safetyFolder)
{
    // The live item moves into the safety folder and the staged one into its place: renames, where
    // copying a large clip history twice took seconds. An item that is not staged (a local backup's
    // own copy) is copied into the staging folder first, since the backup keeps it.
    QString staged = prepared;
    if (!SafeFs::isSameOrNested(m_staging, prepared)) {
        // The prefix keeps the copy apart from anything in the staging folder already named after
        // the item.
        staged = QDir(m_staging).filePath(QStringLiteral("incoming-") + BackupItem::fileName(kind));
        if (auto copied = SafeFs::copyItem(prepared, staged); !copied)
            return copied;
    }
    const QString live = BackupItem::livePath(kind);
    if (auto made = makePath(QFileInfo(live).path()); !made)
        return made;
    // isSymLink also catches a dangling link, which exists() reports as missing, so that link is
    // moved aside too.
    if (QFileInfo::exists(live) || QFileInfo(live).isSymLink()) {
        if (auto aside = SafeFs::moveItem(live, QDir(safetyFolder).filePath(BackupItem::fileName(kind)));
            !aside)
            return aside;
    }
    // Recorded before the final move, so that if the move fails, putBack removes any half-moved
    // item and restores the one set aside.
    m_touched << kind;
    return SafeFs::moveItem(staged, live);
}

Result<QString> RestoreSafety::prepare(BackupItem::Kind kind, const QString &fetched, bool mergeStorages)
{
    switch (kind) {
    case BackupItem::General: {
        const PropertyList::ReadResult read = PropertyList::readFile(fetched);
        if (!read.ok())
            return refused(kind, read.error.isEmpty() ? QStringLiteral("it is missing") : read.error);
        if (read.value.metaType() != QMetaType::fromType<OrderedDict>())
            return refused(kind, QStringLiteral("it holds no dictionary"));
        // A checked item is used where it was fetched; only the storages may be given a new path.
        return fetched;
    }
    case BackupItem::Shortcuts:
        if (const auto roots = ShortcutLibrary::read(fetched); !roots)
            return refused(kind, roots.error());
        return fetched;
    case BackupItem::Storages:
        return prepareStorages(fetched, mergeStorages);
    }
    return fetched;
}

// Returns the folder that will replace the live storages. That is either the fetched folder
// itself, or its zip unpacked to staging/unpacked, or, when merging, staging/merged. The merged
// folder is a copy of the live storages with the backup's files moved over it. For example, live
// files a and b plus backup files b and c give a merged folder of a, the backup's b, and c.
Result<QString> RestoreSafety::prepareStorages(const QString &fetched, bool merge)
{
    QString folder = fetched;
    if (!QFileInfo(fetched).isDir()) {
        folder = QDir(m_staging).filePath(QStringLiteral("unpacked"));
        if (auto unpacked = ZipArchive::extractTo(fetched, folder); !unpacked)
            return refused(BackupItem::Storages, unpacked.error());
    }
    // Checked before any merge, so a backup without the data file is refused in either mode.
    if (!QFileInfo(QDir(folder).filePath(StorageRegistry::DataFileName)).isFile())
        return refused(BackupItem::Storages, StorageRegistry::DataFileName + QStringLiteral(" is missing"));
    if (!merge)
        return folder;
    const QString merged = QDir(m_staging).filePath(QStringLiteral("merged"));
    const QString live = BackupItem::livePath(BackupItem::Storages);
    // With no live storages, the merge starts from an empty folder.
    Result<void> made = QFileInfo::exists(live) ? SafeFs::copyItem(live, merged) : makePath(merged);
    if (made)
        made = overlay(folder, merged);
    if (!made)
        return Result<QString>::failure(made);
    return merged;
}

Result<QString> RestoreSafety::makeSafetyFolder(const QDateTime &now)
{
    // Local time to the second. A second folder made within the same second gets the stamp plus
    // -2, then -3, and so on.
    const QString stamp = now.toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString folder = QDir(safetyRoot()).filePath(stamp);
    for (int next = 2; QFileInfo::exists(folder); ++next)
        folder = QDir(safetyRoot()).filePath(stamp + QLatin1Char('-') + QString::number(next));
    if (auto made = makePath(folder); !made)
        return Result<QString>::failure(made);
    // Once created, the folder is set to SafeFs::PrivateFolder permissions.
    QFile::setPermissions(folder, SafeFs::PrivateFolder);
    return folder;
}

void RestoreSafety::putBack(const QString &safetyFolder)
{
    // For each touched kind, whatever is live now is removed, then the copy set aside is moved
    // back if there is one. A failure is logged and the remaining kinds are still tried.
    for (const BackupItem::Kind kind : m_touched) {
        const QString live = BackupItem::livePath(kind);
        const QString aside = QDir(safetyFolder).filePath(BackupItem::fileName(kind));
        // An item that was not there before the restore is taken away again.
        bool putBack = !QFileInfo::exists(live) || SafeFs::removeItem(live);
        if (putBack && QFileInfo::exists(aside))
            putBack = SafeFs::moveItem(aside, live).ok();
        if (!putBack)
            qCWarning(lcBackup, "Could not put back %s from %s", qUtf8Printable(live),
                qUtf8Printable(safetyFolder));
    }
}

void RestoreSafety::pruneSafetyCopies()
{
    // The names sort by time.
    QStringList copies = QDir(safetyRoot()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // takeFirst removes the oldest until KeptCopies remain. Any other folder in the root is
    // counted too and sorts among them by name.
    while (copies.size() > KeptCopies)
        SafeFs::removeItem(QDir(safetyRoot()).filePath(copies.takeFirst()));
}
