#include "BackupScheduler.h"

#include "backup/BackupSchedule.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>

BackupScheduler::BackupScheduler(BackupCoordinator &coordinator, TakeBackUp takeBackUp, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_takeBackUp(std::move(takeBackUp))
{
    m_timer.setInterval(IntervalMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, &BackupScheduler::scheduler);
}

void BackupScheduler::start()
{
    m_timer.start();
    scheduler();
}

void BackupScheduler::scheduler()
{
    if (!BackupSchedule::isPeriodic(BackupSchedule::current()) || QGuiApplication::modalWindow())
        return;
    const QDateTime due = Platform::get<UserDefaults>().value(BackupSchedule::BackupDateKey).toDateTime();
    if (!BackupSchedule::isDue(due, Platform::get<Clock>().now()))
        return;
    auto ticket = m_coordinator.tryBegin();
    if (!ticket)
        return;
    m_takeBackUp([this, due, ticket](bool success) { finishRun(due, success); });
}

void BackupScheduler::finishRun(const QDateTime &due, bool success)
{
    UserDefaults &defaults = Platform::get<UserDefaults>();
    const BackupSchedule::Kind kind = BackupSchedule::current();
    if (success)
        defaults.setValue(BackupSchedule::PreviousBackupDateKey, due);
    // A failure counts from the date stored now: the schedule may have changed during the run.
    const QDateTime from = success ? due : defaults.value(BackupSchedule::BackupDateKey).toDateTime();
    if (from.isValid() && defaults.contains(BackupSchedule::BackupDateKey))
        defaults.setValue(BackupSchedule::BackupDateKey,
            BackupSchedule::dateAfterRun(kind, from, success, Platform::get<Clock>().now().timeZone()));
    defaults.synchronize();
    emit datesChanged();
}
