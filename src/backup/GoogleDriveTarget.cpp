/*
 * Backs up to a Drive folder by first finding or making the folder in prepare(), keeping its id in
 * m_folderId, then uploading each item into it. Each upload looks the file up by name in that
 * folder and updates it when found, or creates it otherwise; a download looks it up the same way
 * and fetches it by id. backUp() and fetch() read m_folderId, which only prepare() sets. Every
 * Drive request first calls setUpAuthorizationService(), so a client exists even after a sign-out
 * has dropped it.
 */
#include "GoogleDriveTarget.h"

#include "backup/GoogleAuthorizer.h"
#include "backup/StoragesZip.h"
#include "foundation/Logging.h"

#include <QFileInfo>

GoogleDriveTarget::GoogleDriveTarget(GoogleAuthorizer &authorizer)
    : m_authorizer(authorizer)
{ }

QString GoogleDriveTarget::driveName(BackupItem::Kind item)
{
    // Storages are named after the zip; the other items keep their own file names.
    return item == BackupItem::Storages ? StoragesZip::FileName : BackupItem::fileName(item);
}

QString GoogleDriveTarget::mimeType(BackupItem::Kind item)
{
    return item == BackupItem::Storages ? ZipMimeType : PlistMimeType;
}

void GoogleDriveTarget::getReady(Ready ready)
{
    // Only a stored sign-in counts here; unlike prepare(), no browser sign-in is started.
    ready(m_authorizer.isLoggedInViaGoogle() ? Readiness::Ready : Readiness::Unavailable);
}

void GoogleDriveTarget::prepare(StepDone done)
{
    // m_folderId is replaced by this answer's id even when the answer reports failure.
    checkGoogleLoginAndFolderID([this, done](bool success, const QString &error, const QString &folderId) {
        m_folderId = folderId;
        done(success, error);
    });
}

void GoogleDriveTarget::backUp(BackupItem::Kind item, StepDone done)
{
    switch (item) {
    case BackupItem::General:
        uploadGeneralPreferencesToDrive(m_folderId, std::move(done));
        return;
    case BackupItem::Shortcuts:
        uploadShortcutsToDrive(m_folderId, std::move(done));
        return;
    case BackupItem::Storages:
        // The zip is built first. Only when that succeeds is its path uploaded; otherwise its
        // error goes to answerLater.
        StoragesZip::createStoragesZip([this, done](bool success, const QString &error, const QString &path) {
            success ? uploadStoragesToDrive(path, m_folderId, done) : answerLater(done, false, error);
        });
        return;
    }
}

void GoogleDriveTarget::fetch(BackupItem::Kind item, const QString &destination, Fetched done)
{
    // Uses the folder id left by prepare(), and hands the destination back with the result.
    downloadItem(item, m_folderId, destination,
        [destination, done](bool success, const QString &error) { done(success, error, destination); });
}

void GoogleDriveTarget::checkGoogleLoginAndFolderID(FolderCompletion completion)
{
    // When already signed in, the folder is looked up with no browser step. Otherwise
    // loginToGoogle runs first, and its failure ends the step with no folder id.
    if (m_authorizer.isLoggedInViaGoogle()) {
        m_authorizer.setUpAuthorizationService();
        getBackupfolderId(std::move(completion));
        return;
    }
    m_authorizer.loginToGoogle([this, completion](bool success, const QString &error) {
        if (!success) {
            completion(false, error, {});
            return;
        }
        m_authorizer.setUpAuthorizationService();
        getBackupfolderId(completion);
    });
}

void GoogleDriveTarget::getBackupfolderId(FolderCompletion completion)
{
    m_authorizer.setUpAuthorizationService();
    m_authorizer.service()->list(FolderQuery,
        [this, completion = std::move(completion)](bool success, const QString &, const QStringList &ids) {
            qCDebug(lcBackup, "files %lu", static_cast<unsigned long>(ids.size()));
            // No folder, or a failed query: a folder is made; its own failure is the one reported.
            if (!success || ids.isEmpty()) {
                createBackupFolderOnDrive(completion);
                return;
            }
            // With several matching folders, the first id listed is used.
            completion(true, {}, ids.first());
        });
}

void GoogleDriveTarget::createBackupFolderOnDrive(FolderCompletion completion)
{
    m_authorizer.setUpAuthorizationService();
    m_authorizer.service()->createFolder(FolderName, std::move(completion));
}

void GoogleDriveTarget::checkIfFileExists(
    const QString &name, const QString &folderId, LookupCompletion completion)
{
    m_authorizer.setUpAuthorizationService();
    // For example, for "storages.zip" in folder F the query reads: trashed=false and
    // name='storages.zip' and parents='F'.
    m_authorizer.service()->list(FileQueryFormat.arg(name, folderId),
        [completion = std::move(completion)](bool success, const QString &error, const QStringList &ids) {
            // There are three outcomes: a failed query gives (false, "", error), no match gives
            // (false, "", ""), and a match gives (true, first id, ""). Callers tell an error from
            // absence only by the error text.
            if (!success)
                completion(false, {}, error);
            else if (ids.isEmpty())
                completion(false, {}, QString());
            else
                completion(true, ids.first(), {});
        });
}

void GoogleDriveTarget::uploadGeneralPreferencesToDrive(const QString &folderId, Completion completion)
{
    // The live state is written to its file first so the upload carries it; a failed save sends
    // nothing.
    if (auto saved = BackupItem::saveLiveItem(BackupItem::General); !saved) {
        answerLater(completion, false, saved.error());
        return;
    }
    uploadItem(BackupItem::livePath(BackupItem::General), PlistMimeType, folderId, std::move(completion));
}

void GoogleDriveTarget::uploadShortcutsToDrive(const QString &folderId, Completion completion)
{
    // The file sent holds the tree of this moment.
    if (auto saved = BackupItem::saveLiveItem(BackupItem::Shortcuts); !saved) {
        answerLater(completion, false, saved.error());
        return;
    }
    uploadItem(BackupItem::livePath(BackupItem::Shortcuts), PlistMimeType, folderId, std::move(completion));
}

void GoogleDriveTarget::uploadStoragesToDrive(
    const QString &zipPath, const QString &folderId, Completion completion)
{
    uploadItem(zipPath, ZipMimeType, folderId, std::move(completion));
}

void GoogleDriveTarget::uploadItem(
    const QString &localPath, const QString &mimeType, const QString &folderId, Completion completion)
{
    // The lookup error is ignored, so a failed lookup counts as not found and a new file is
    // created in the folder.
    checkIfFileExists(QFileInfo(localPath).fileName(), folderId,
        [this, localPath, mimeType, folderId, completion = std::move(completion)](
            bool found, const QString &fileId, const QString &) {
            if (found)
                updateFileAtPath(localPath, fileId, mimeType, completion);
            else
                uploadFileAtPath(localPath, folderId, mimeType, completion);
        });
}

void GoogleDriveTarget::updateFileAtPath(
    const QString &path, const QString &fileId, const QString &mimeType, Completion completion)
{
    m_authorizer.setUpAuthorizationService();
    // Replaces the contents of the existing file by its id, passing the local file name and the
    // type again.
    m_authorizer.service()->update(fileId, path, QFileInfo(path).fileName(), mimeType, std::move(completion));
}

void GoogleDriveTarget::uploadFileAtPath(
    const QString &path, const QString &parentId, const QString &mimeType, Completion completion)
{
    m_authorizer.setUpAuthorizationService();
    // The new file's id is dropped; the next backup finds the file again by name.
    m_authorizer.service()->create(path, QFileInfo(path).fileName(), mimeType, parentId,
        [completion = std::move(completion)](
            bool success, const QString &error, const QString &) { completion(success, error); });
}

void GoogleDriveTarget::downloadItem(
    BackupItem::Kind item, const QString &folderId, const QString &destination, Completion completion)
{
    checkIfFileExists(driveName(item), folderId,
        [this, destination, completion = std::move(completion)](
            bool found, const QString &fileId, const QString &error) {
            // A missing file passes on the lookup's error, which is empty when the file was simply
            // absent.
            found ? downloadFile(fileId, destination, completion) : completion(false, error);
        });
}

void GoogleDriveTarget::downloadFile(const QString &fileId, const QString &destination, Completion completion)
{
    m_authorizer.setUpAuthorizationService();
    m_authorizer.service()->download(fileId, destination, std::move(completion));
}
