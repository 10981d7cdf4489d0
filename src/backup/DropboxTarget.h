#pragma once

#include "backup/BackupTarget.h"

#include <QString>
#include <functional>

class DropboxClient;

// Backs the three items up to the root of the program's space in the user's
// Dropbox, always over the files of the backup before, and fetches them from
// there. The storages zip is rebuilt before each of its uploads, so a stale
// one is never sent.
class DropboxTarget : public BackupTarget
{
public:
    static inline const QString NotLinkedText
        = QStringLiteral("please login to dropbox for backing up to dropbox");

    using Completion = std::function<void(bool success, const QString &error)>;

    explicit DropboxTarget(DropboxClient &client);

    Kind kind() const override { return Dropbox; }
    void getReady(Ready ready) override { ready(Readiness::Ready); }
    void prepare(StepDone done) override { checkDropboxLoginAndFolderID(std::move(done)); }
    void backUp(BackupItem::Kind item, StepDone done) override;
    // A restore needs a linked account before anything is shown.
    void getReadyToRestore(Ready ready) override;
    void fetch(BackupItem::Kind item, const QString &destination, Fetched done) override;
    bool mergesStorages() const override { return true; }

    void checkDropboxLoginAndFolderID(Completion completion);
    void uploadGeneralPreferencesToDropbox(Completion completion);
    void uploadShortcutsToDropbox(Completion completion);
    void uploadStoragesToDropbox(Completion completion);

    // "/com.brindlecove.tallowfen.plist", "/com.brindlecove.tallowfen.shortcut.plist", "/storages.zip".
    static QString dropboxPath(BackupItem::Kind item);

private:
    void uploadSaved(BackupItem::Kind item, Completion completion);
    // Fetches the item's file into the destination, which is replaced only by a complete download.
    void download(BackupItem::Kind item, const QString &destination, Completion completion);

    DropboxClient &m_client;
};
