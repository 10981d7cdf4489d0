#pragma once

#include "backup/BackupTarget.h"

#include <QString>
#include <functional>

class GoogleAuthorizer;

// Backs the three items up into the folder "TallowfenBackup" at the top of
// the user's Drive, and fetches them from there. A second backup replaces the
// contents of the first one's files. The folder is found again at every run
// (one in the trash does not count) and made when missing.
class GoogleDriveTarget : public BackupTarget
{
public:
    static inline const QString FolderName = QStringLiteral("TallowfenBackup");
    static inline const QString FolderQuery = QStringLiteral(
        "mimeType='application/vnd.google-apps.folder' and trashed=false and name='TallowfenBackup'");
    static inline const QString FileQueryFormat
        = QStringLiteral("trashed=false and name='%1' and parents='%2'");
    static inline const QString NoFolderText = QStringLiteral("No folder exists");
    static inline const QString PlistMimeType = QStringLiteral("plist/octet-stream");
    static inline const QString ZipMimeType = QStringLiteral("zip/octet-stream");

    using Completion = std::function<void(bool success, const QString &error)>;
    using FolderCompletion = std::function<void(bool success, const QString &error, const QString &folderId)>;
    using LookupCompletion = std::function<void(bool found, const QString &fileId, const QString &error)>;

    explicit GoogleDriveTarget(GoogleAuthorizer &authorizer);

    Kind kind() const override { return GoogleDrive; }
    void getReady(Ready ready) override;
    void prepare(StepDone done) override;
    void backUp(BackupItem::Kind item, StepDone done) override;
    void fetch(BackupItem::Kind item, const QString &destination, Fetched done) override;

    void checkGoogleLoginAndFolderID(FolderCompletion completion);
    void getBackupfolderId(FolderCompletion completion);
    void createBackupFolderOnDrive(FolderCompletion completion);
    void checkIfFileExists(const QString &name, const QString &folderId, LookupCompletion completion);

    void uploadGeneralPreferencesToDrive(const QString &folderId, Completion completion);
    void uploadShortcutsToDrive(const QString &folderId, Completion completion);
    void uploadStoragesToDrive(const QString &zipPath, const QString &folderId, Completion completion);
    void updateFileAtPath(
        const QString &path, const QString &fileId, const QString &mimeType, Completion completion);
    void uploadFileAtPath(
        const QString &path, const QString &parentId, const QString &mimeType, Completion completion);

    void downloadFile(const QString &fileId, const QString &destination, Completion completion);

    // The name the item has on Drive, and its MIME type.
    static QString driveName(BackupItem::Kind item);
    static QString mimeType(BackupItem::Kind item);

private:
    void uploadItem(
        const QString &localPath, const QString &mimeType, const QString &folderId, Completion completion);
    // Fetches the item's file from the folder into the destination, which is replaced only by a complete
    // download. A file missing on Drive answers (false, "").
    void downloadItem(
        BackupItem::Kind item, const QString &folderId, const QString &destination, Completion completion);

    GoogleAuthorizer &m_authorizer;
    // The folder found or made by the run's first step.
    QString m_folderId;
};
