#pragma once

#include "backup/BackupCoordinator.h"

#include <QObject>
#include <QTimer>
#include <functional>

// Starts a scheduled backup once its date has come. One single-shot timer waits
// for the date and nothing runs meanwhile; it looks at least every ten minutes,
// since a timer's wait stands still while the computer sleeps and the clock may
// be set. A due run that finds another run under way or a modal window (an
// alert, a panel) open, since Qt timers fire inside dialogs, is tried again
// 30 seconds later. After each run the next date is stored, counted from the
// due date, so missed periods are worked off one run per 30 seconds.
class BackupScheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr int RetryMilliseconds = 30'000;
    static constexpr int LongestWaitMilliseconds = 600'000;

    using Report = std::function<void(bool success)>;
    // Runs one scheduled backup and reports once, after its last alert is dismissed.
    using TakeBackUp = std::function<void(const Report &report)>;

    BackupScheduler(BackupCoordinator &coordinator, TakeBackUp takeBackUp, QObject *parent = nullptr);

    // The first look; a settings change makes one only from then on, since a cloud run needs the
    // keyring's answer first.
    void start();
    // One look: starts the run when it is due, and sets the timer for the next look. Call it also when
    // the schedule or its date has changed.
    void scheduler();
    // How long the timer waits for the next look; -1 while no look is due (no periodic schedule, or a
    // run under way).
    int nextLookInMilliseconds() const { return m_timer.isActive() ? m_timer.interval() : -1; }

signals:
    // "backupDate" or "prevBackupDate" changed.
    void datesChanged();

private:
    void waitForTheDate(const QDateTime &due, const QDateTime &now);
    void finishRun(const QDateTime &due, bool success);

    BackupCoordinator &m_coordinator;
    TakeBackUp m_takeBackUp;
    QTimer m_timer;
};
