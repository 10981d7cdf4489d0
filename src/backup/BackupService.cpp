#include "BackupService.h"

BackupService::BackupService(BackupSheet &sheet, QObject *parent)
    : QObject(parent)
    , m_sheet(sheet)
    , m_runner(m_coordinator, sheet, [this](BackupTarget::Kind kind) { return targetFor(kind); })
    , m_restorer(m_coordinator, sheet, [this](BackupTarget::Kind kind) { return targetFor(kind); })
    , m_scheduler(
          m_coordinator, [this](const BackupScheduler::Report &report) { m_runner.takeBackUp(report); })
{
    m_cloud.load();
}

BackupTarget *BackupService::targetFor(BackupTarget::Kind kind)
{
    return kind == BackupTarget::LocalFolder ? &m_localTarget : m_cloud.targetFor(kind);
}

void BackupService::startScheduler()
{
    // A run due while the program was off goes to a cloud target, which needs its sign-in: the first
    // tick waits for the keyring.
    if (m_cloud.isLoaded())
        m_scheduler.start();
    else
        connect(
            &m_cloud, &CloudTargets::loaded, &m_scheduler, &BackupScheduler::start, Qt::SingleShotConnection);
}
