#pragma once

#include "backup/BackupCoordinator.h"
#include "backup/BackupRunner.h"
#include "backup/BackupScheduler.h"
#include "backup/LocalTarget.h"

#include <QObject>

class BackupSheet;

// The program's backups, made once at start whether the Backup pane is ever
// shown or not: the runner of "Backup now" with the local folder target, the
// scheduler of timed backups and the coordinator that lets one run at a time.
// The sheet shows the runner's progress.
class BackupService : public QObject
{
    Q_OBJECT

public:
    explicit BackupService(BackupSheet &sheet, QObject *parent = nullptr);

    BackupRunner &runner() { return m_runner; }
    BackupScheduler &scheduler() { return m_scheduler; }

    // Runs a backup that is due now and then looks every 30 seconds.
    void startScheduler() { m_scheduler.start(); }

private:
    BackupCoordinator m_coordinator;
    LocalTarget m_localTarget;
    BackupRunner m_runner;
    BackupScheduler m_scheduler;
};
