/*
 * Copies the backup items to a folder the user chooses in the platform's folder panel, and hands
 * back the copies found there. The chosen folder is kept in m_folder for the run. prepare checks
 * the whole folder for every kind before any copy. Each backUp then queues the static backup onto
 * the event loop, and complete passes its result to the callback.
 */
#include "LocalTarget.h"

#include "backup/SafeFs.h"
#include "platform/FilePanels.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

void LocalTarget::getReady(Ready ready)
{
    chooseFolder({ PanelTitle, PanelPrompt }, std::move(ready));
}

void LocalTarget::getReadyToRestore(Ready ready)
{
    chooseFolder({ RestorePanelTitle, RestorePanelPrompt }, std::move(ready));
}

void LocalTarget::chooseFolder(const FolderPanel &panel, Ready ready)
{
    Platform::get<FilePanels>().chooseFolder(panel, [this, ready = std::move(ready)](const QString &folder) {
        // The folder is stored even when the panel is cancelled, in which case it is empty.
        m_folder = folder;
        ready(folder.isEmpty() ? Readiness::Cancelled : Readiness::Ready);
    });
}

void LocalTarget::fetch(BackupItem::Kind item, const QString &, Fetched done)
{
    // The destination is not used: the answer is the path of the copy in the chosen folder.
    const QString copy = QDir(m_folder).filePath(BackupItem::fileName(item));
    if (!QFileInfo::exists(copy))
        done(false, BackupItem::missingText(item), {});
    else
        done(true, {}, copy);
}

void LocalTarget::prepare(StepDone done)
{
    complete(refuseFolder(m_folder), done);
}

void LocalTarget::backUp(BackupItem::Kind item, StepDone done)
{
    backupLater(item, m_folder, std::move(done));
}

Result<void> LocalTarget::backup(BackupItem::Kind kind, const QString &folder)
{
    const QString copy = QDir(folder).filePath(BackupItem::fileName(kind));
    // Checked again for each item, since the static backup can be called without prepare.
    if (auto refused = refuseOverlap(copy); !refused)
        return refused;
    if (auto saved = BackupItem::saveLiveItem(kind); !saved)
        return saved;
    return SafeFs::replaceWithCopy(BackupItem::livePath(kind), copy);
}

void LocalTarget::backupLater(BackupItem::Kind kind, const QString &folder, StepDone done)
{
    // Queued on the application object, so both the copy and done run after backUp has returned.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [kind, folder, done = std::move(done)] { complete(backup(kind, folder), done); },
        Qt::QueuedConnection);
}

void LocalTarget::complete(const Result<void> &result, const StepDone &done)
{
    // A null callback is allowed; the result is then dropped.
    if (done)
        done(result.ok(), result.error());
}

Result<void> LocalTarget::refuseFolder(const QString &folder)
{
    for (const BackupItem::Kind kind : BackupItem::AllKinds) {
        if (auto refused = refuseOverlap(QDir(folder).filePath(BackupItem::fileName(kind))); !refused)
            return refused;
    }
    return {};
}

// Swapping a copy in over the live data, or the live data over a copy inside
// it, would destroy the very item being copied; a copy put inside another
// live item (a preferences file in the clip history) would become part of it
// and travel with every later backup.
Result<void> LocalTarget::refuseOverlap(const QString &copy)
{
    for (const BackupItem::Kind kind : BackupItem::AllKinds) {
        if (SafeFs::isSameOrNested(copy, BackupItem::livePath(kind))) {
            // The message names the copy's folder, QFileInfo(copy).path(): a copy at
            // "/Backups/Storages" gives "/Backups".
            return Result<void>::failure(QStringLiteral("The folder “%1” is, holds or lies inside the "
                                                        "program's own data. Please choose another folder.")
                                             .arg(QFileInfo(copy).path()));
        }
    }
    return {};
}
