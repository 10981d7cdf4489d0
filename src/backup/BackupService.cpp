#include "BackupService.h"

BackupService::BackupService(BackupSheet &sheet, QObject *parent)
    : QObject(parent)
    , m_sheet(sheet)
    , m_runner(m_coordinator, sheet,
          [this](BackupTarget::Kind kind) -> BackupTarget * {
              return kind == BackupTarget::LocalFolder ? &m_localTarget : m_cloud.targetFor(kind);
          })
    // Scheduled runs go only to the cloud targets; this build has none yet.
    , m_scheduler(m_coordinator, [](const BackupScheduler::Report &) {})
{
    m_cloud.load();
}
