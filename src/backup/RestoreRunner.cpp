/*
 * Runs a restore as a chain of callbacks. restorebackupNow takes a coordinator ticket, waits for
 * the chosen target to be ready and has it prepare. fetchFrom then fetches the chosen items one at
 * a time into a temporary staging folder, and put hands them to RestoreSafety and reloads whatever
 * it touched. A shared Run carries the ticket, target, staging folder and fetched paths through
 * every callback, so they last as long as the last callback or alert holding it. Once the sheet is
 * open, any failure closes it and shows the error text in an alert.
 */
#include "RestoreRunner.h"

#include "backup/BackupTargetTexts.h"
#include "backup/ShortcutLibrary.h"
#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QDir>
#include <QTemporaryDir>

// What a restore carries from step to step; its fetched files live in the
// staging folder until the run is over, after its closing alert.
struct RestoreRunner::Run
{
    // Kept for the whole run; a ticket that tests false from tryBegin ends restorebackupNow before
    // anything starts.
    BackupCoordinator::Ticket ticket;
    BackupTarget &target;
    // Null until the target is ready. Destroying it removes the folder and everything fetched or
    // unpacked into it.
    std::unique_ptr<QTemporaryDir> staging;
    // Filled by fetchFrom in AllKinds order, one entry per item fetched.
    RestoreSafety::Fetched fetched;
};

RestoreRunner::RestoreRunner(
    BackupCoordinator &coordinator, BackupSheet &sheet, BackupRunner::TargetFor targetFor, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_sheet(sheet)
    , m_targetFor(std::move(targetFor))
{ }

void RestoreRunner::restorebackupNow()
{
    // With the schedule Off the button does nothing, not even showing an alert.
    if (BackupSchedule::current() == BackupSchedule::Off)
        return;
    auto ticket = m_coordinator.tryBegin();
    const auto kind = BackupRunner::chosenTarget();
    BackupTarget *target = kind ? m_targetFor(*kind) : nullptr;
    if (!ticket || !target)
        return;
    // Shared so that each callback below can hold it; the staging folder is made only once
    // readiness is known.
    auto run = std::make_shared<Run>(Run { std::move(ticket), *target, nullptr, {} });
    target->getReadyToRestore([this, run](BackupTarget::Readiness readiness) {
        const BackupTargetTexts &texts = BackupTargetTexts::of(run->target.kind());
        // Only Unavailable gets an alert. Any other state but Ready ends the run silently.
        if (readiness == BackupTarget::Readiness::Unavailable)
            alert(run, { texts.restoreUnavailableTitle, texts.restoreUnavailableText });
        if (readiness != BackupTarget::Readiness::Ready)
            return;
        m_sheet.show(texts.restoreSheetTitle);
        // Fetched items wait beside the data they are to replace.
        QDir().mkpath(AppFolders::applicationSupport());
        run->staging = std::make_unique<QTemporaryDir>(
            QDir(AppFolders::applicationSupport()).filePath(QStringLiteral("restore-XXXXXX")));
        if (!run->staging->isValid()) {
            fail(run, run->staging->errorString());
            return;
        }
        // Fetching starts at the first kind only after prepare succeeds.
        run->target.prepare([this, run](bool success, const QString &error) {
            success ? fetchFrom(run, 0) : fail(run, error);
        });
    });
}

// Finds the next kind, from index item on, that is both chosen and carried by the target, and
// fetches it; the fetch callback continues from the following index. When none is left, put runs.
// For example, if only kind 2 of kinds 0 to 2 is chosen, the loop skips 0 and 1 and fetches 2, and
// the callback's fetchFrom(run, 3) falls through to put.
void RestoreRunner::fetchFrom(const std::shared_ptr<Run> &run, int item)
{
    // The boxes are read again at every step.
    for (; item < int(BackupItem::AllKinds.size()); ++item) {
        const BackupItem::Kind kind = BackupItem::AllKinds[item];
        if (!BackupRunner::isChosen(kind) || !run->target.carries(kind))
            continue;
        const QString destination = QDir(run->staging->path()).filePath(BackupItem::fileName(kind));
        // The return below leaves the rest of the loop to this callback. A failed fetch ends the
        // run without trying later kinds.
        run->target.fetch(kind, destination,
            [this, run, item, kind](bool success, const QString &error, const QString &path) {
                if (!success) {
                    fail(run, error);
                    return;
                }
                // The path the callback reports is stored, not destination.
                run->fetched.insert(kind, path);
                fetchFrom(run, item + 1);
            });
        return;
    }
    put(run);
}

void RestoreRunner::put(const std::shared_ptr<Run> &run)
{
    // Nothing chosen: nothing to replace and nothing to say.
    if (run->fetched.isEmpty()) {
        m_sheet.close();
        return;
    }
    // RestoreSafety works inside the staging folder, so anything it unpacks or merges is removed
    // with that folder.
    RestoreSafety safety(run->staging->path());
    const Result<void> replaced
        = safety.replace(run->fetched, run->target.mergesStorages(), Platform::get<Clock>().now());
    // What was replaced, or put back after a failure, is read again either way.
    if (!safety.touched().isEmpty())
        refreshUIAfterRestore(safety.touched());
    if (!replaced) {
        fail(run, replaced.error());
        return;
    }
    m_sheet.close();
    // On success the alert has no title and shows the target's own text.
    alert(run,
        { .title = QString(),
            .text = BackupTargetTexts::of(run->target.kind()).restoredText,
            .sign = Alert::Sign::Information });
}

// restored is emitted on every call, whatever items holds. A shortcut file that cannot be read is
// only logged.
void RestoreRunner::refreshUIAfterRestore(const QList<BackupItem::Kind> &items)
{
    if (items.contains(BackupItem::General))
        Platform::get<UserDefaults>().reload();
    if (items.contains(BackupItem::Shortcuts)) {
        if (auto loaded = ShortcutLibrary::restoreBackUpFromPath(BackupItem::livePath(BackupItem::Shortcuts));
            !loaded)
            qCWarning(
                lcBackup, "The restored shortcut file could not be read: %s", qUtf8Printable(loaded.error()));
    }
    if (items.contains(BackupItem::Storages)) {
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        registry.updateFromDisk();
        registry.updateLocalPath();
        NotificationCenter::defaultCenter().post(StringStorage::StorageUpdatedNotification, this);
    }
    emit restored();
}

// Every failure ends here. The sheet is closed before the alert, and the alert keeps the run
// alive.
void RestoreRunner::fail(const std::shared_ptr<Run> &run, const QString &error)
{
    m_sheet.close();
    alert(run, { BackupRunner::ErrorTitle, error });
}

void RestoreRunner::alert(const std::shared_ptr<Run> &run, const Alert &shown)
{
    // The run, its ticket and its staging folder stay until the alert is dismissed.
    Platform::get<Alerts>().show(shown, [run](int) {});
}
