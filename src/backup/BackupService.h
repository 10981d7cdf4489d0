#pragma once

#include "backup/BackupCoordinator.h"
#include "backup/BackupRunner.h"
#include "backup/BackupScheduler.h"
#include "backup/CloudTargets.h"
#include "backup/LocalTarget.h"
#include "backup/RestoreRunner.h"

#include <QObject>

class BackupSheet;

// The program's backups, made once at start whether the Backup pane is ever
// shown or not: the runners of "Backup now" and "Restore now" with the local folder target, the
// scheduler of timed backups, the coordinator that lets one run at a time, and
// the cloud accounts with their targets, read from the keyring at start. The
// sheet shows the progress of runs and sign-ins.
class BackupService : public QObject
{
    Q_OBJECT

public:
    explicit BackupService(BackupSheet &sheet, QObject *parent = nullptr);

    BackupRunner &runner() { return m_runner; }
    RestoreRunner &restorer() { return m_restorer; }
    CloudTargets &cloud() { return m_cloud; }
    BackupCoordinator &coordinator() { return m_coordinator; }
    BackupSheet &sheet() { return m_sheet; }
    BackupScheduler &scheduler() { return m_scheduler; }

    // Runs a backup that is due now, once the sign-ins are read from the keyring, and then looks every
    // 30 seconds.
    void startScheduler();

private:
    BackupTarget *targetFor(BackupTarget::Kind kind);

    BackupSheet &m_sheet;
    BackupCoordinator m_coordinator;
    LocalTarget m_localTarget;
    CloudTargets m_cloud;
    BackupRunner m_runner;
    RestoreRunner m_restorer;
    BackupScheduler m_scheduler;
};
