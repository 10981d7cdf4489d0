#pragma once

#include "backup/BackupCoordinator.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Starts a scheduled backup once its date has come: a timer fires at once and
// then every 30 seconds. A tick passes while another run is under way or a
// modal window (an alert, a panel) is open, since Qt timers fire inside
// dialogs. After each run the next date is stored, counted from the due date,
// so missed periods are worked off one run per tick.
class BackupScheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr int IntervalMilliseconds = 30'000;

    using Report = std::function<void(bool success)>;
    // Runs one scheduled backup and reports once, after its last alert is dismissed.
    using TakeBackUp = std::function<void(const Report &report)>;

    BackupScheduler(BackupCoordinator &coordinator, TakeBackUp takeBackUp, QObject *parent = nullptr);

    void start();
    // One tick of the timer.
    void scheduler();

signals:
    // "backupDate" or "prevBackupDate" changed.
    void datesChanged();

private:
    void finishRun(const QDateTime &due, bool success);

    BackupCoordinator &m_coordinator;
    TakeBackUp m_takeBackUp;
    QTimer m_timer;
};
