/*
 * Uploads each backup item to its path at the Dropbox root and downloads it back, answering every
 * step through a completion. The plist items are first saved from the live state to their local
 * files, and the storages are zipped anew before each upload. Readiness for a restore and the
 * prepare step depend only on whether the client is linked.
 */
#include "DropboxTarget.h"

#include "backup/StoragesZip.h"
#include "foundation/Logging.h"
#include "platform/Clock.h"
#include "web/DropboxClient.h"

DropboxTarget::DropboxTarget(DropboxClient &client)
    : m_client(client)
{ }

QString DropboxTarget::dropboxPath(BackupItem::Kind item)
{
    // Storages take the zip's name rather than the item's file name.
    return QLatin1Char('/')
        + (item == BackupItem::Storages ? StoragesZip::FileName : BackupItem::fileName(item));
}

void DropboxTarget::backUp(BackupItem::Kind item, StepDone done)
{
    switch (item) {
    case BackupItem::General:
        uploadGeneralPreferencesToDropbox(std::move(done));
        return;
    case BackupItem::Shortcuts:
        uploadShortcutsToDropbox(std::move(done));
        return;
    case BackupItem::Storages:
        uploadStoragesToDropbox(std::move(done));
        return;
    }
}

void DropboxTarget::getReadyToRestore(Ready ready)
{
    ready(m_client.isLinked() ? Readiness::Ready : Readiness::Unavailable);
}

void DropboxTarget::fetch(BackupItem::Kind item, const QString &destination, Fetched done)
{
    download(item, destination,
        [destination, done](bool success, const QString &error) { done(success, error, destination); });
}

void DropboxTarget::checkDropboxLoginAndFolderID(Completion completion)
{
    const bool linked = m_client.isLinked();
    // The answer is posted to the event loop, so the caller gets it after prepare() returns, as it
    // would from a network step; linked is read now, not when the answer runs.
    QTimer::singleShot(0, [linked, completion = std::move(completion)] {
        linked ? completion(true, {}) : completion(false, NotLinkedText);
    });
}

void DropboxTarget::uploadGeneralPreferencesToDropbox(Completion completion)
{
    uploadSaved(BackupItem::General, std::move(completion));
}

void DropboxTarget::uploadShortcutsToDropbox(Completion completion)
{
    // The file sent holds the tree of this moment.
    uploadSaved(BackupItem::Shortcuts, std::move(completion));
}

void DropboxTarget::uploadSaved(BackupItem::Kind item, Completion completion)
{
    // When the save fails, its error goes to answerLater and no upload starts.
    if (auto saved = BackupItem::saveLiveItem(item); !saved) {
        answerLater(completion, false, saved.error());
        return;
    }
    // No time is passed for the plist items, while the storages upload below passes the current
    // clock time.
    m_client.upload(BackupItem::livePath(item), dropboxPath(item), std::nullopt, std::move(completion));
}

void DropboxTarget::uploadStoragesToDropbox(Completion completion)
{
    // The zip is made anew (the old one removed first), so a failure here leaves none to send.
    StoragesZip::createStoragesZip([this, completion = std::move(completion)](
                                       bool success, const QString &error, const QString &path) {
        if (!success) {
            answerLater(completion, false, error);
            return;
        }
        // The captures are const inside this non-mutable lambda, so completion is passed as a
        // copy.
        m_client.upload(path, dropboxPath(BackupItem::Storages), Platform::get<Clock>().now(), completion);
    });
}

void DropboxTarget::download(BackupItem::Kind item, const QString &destination, Completion completion)
{
    m_client.download(dropboxPath(item), destination,
        [item, completion = std::move(completion)](bool success, const QString &error) {
            // A failed Shortcuts download is not logged, but every failure still reaches the
            // completion.
            if (!success && item != BackupItem::Shortcuts)
                qCWarning(lcBackup, "Dropbox download of %s failed: %s", qUtf8Printable(dropboxPath(item)),
                    qUtf8Printable(error));
            completion(success, error);
        });
}
