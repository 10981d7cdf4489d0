/*
 * Builds each cloud target over the account it uses, starts the three keyring reads, and maps a
 * cloud kind to its target.
 */
#include "CloudTargets.h"

// Targets bind to accounts declared before them in the header, so reordering the members would
// hand a target an account that is not yet built.
CloudTargets::CloudTargets(QObject *parent)
    : QObject(parent)
    , m_googleTarget(m_google)
    , m_dropboxTarget(*m_dropbox)
    , m_icloudTarget(m_icloud)
{ }

void CloudTargets::load()
{
    const auto answered = [this](bool, const QString &) {
        if (isLoaded())
            emit loaded();
    };
    m_google.load(answered);
    m_dropbox->session().load(answered);
    m_icloud.load(answered);
}

BackupTarget *CloudTargets::targetFor(BackupTarget::Kind kind)
{
    switch (kind) {
    case BackupTarget::GoogleDrive:
        return &m_googleTarget;
    case BackupTarget::Dropbox:
        return &m_dropboxTarget;
    case BackupTarget::ICloud:
        return &m_icloudTarget;
    default:
        return nullptr;
    }
}
