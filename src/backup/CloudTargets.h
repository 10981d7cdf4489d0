#pragma once

#include "backup/DropboxTarget.h"
#include "backup/GoogleAuthorizer.h"
#include "backup/GoogleDriveTarget.h"
#include "backup/ICloudTarget.h"
#include "web/CloudKitWebServicesStore.h"
#include "web/DropboxClient.h"

#include <QObject>
#include <memory>

// The cloud accounts and the backup targets over them: the Google Drive
// sign-in, the Dropbox client and the iCloud database, each with its target.
// load() reads the three sign-ins from the keyring; until it has answered,
// they count as signed out.
class CloudTargets : public QObject
{
    Q_OBJECT

public:
    explicit CloudTargets(QObject *parent = nullptr);

    void load();
    bool isLoaded() const
    {
        return m_google.isLoaded() && m_dropbox->session().isLoaded() && m_icloud.isLoaded();
    }
    // The target of a cloud kind; null for the others.
    BackupTarget *targetFor(BackupTarget::Kind kind);

    GoogleAuthorizer &google() { return m_google; }
    DropboxClient &dropbox() { return *m_dropbox; }
    CloudKitWebServicesStore &icloud() { return m_icloud; }
    // Shared with whoever offers it the URLs handed to the program.
    std::shared_ptr<DropboxClient> sharedDropbox() const { return m_dropbox; }

signals:
    // The keyring reads have answered.
    void loaded();

private:
    GoogleAuthorizer m_google;
    std::shared_ptr<DropboxClient> m_dropbox = std::make_shared<DropboxClient>();
    GoogleDriveTarget m_googleTarget;
    DropboxTarget m_dropboxTarget;
    CloudKitWebServicesStore m_icloud;
    ICloudTarget m_icloudTarget;
};
