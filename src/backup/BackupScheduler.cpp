#include "BackupScheduler.h"

#include "backup/BackupSchedule.h"
#include "model/MSettings.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"

#include <QGuiApplication>
#include <algorithm>

BackupScheduler::BackupScheduler(BackupCoordinator &coordinator, TakeBackUp takeBackUp, QObject *parent)
    : QObject(parent)
    , m_coordinator(coordinator)
    , m_takeBackUp(std::move(takeBackUp))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &BackupScheduler::scheduler);
}

void BackupScheduler::start()
{
    // A schedule chosen or changed (in the settings, by a restore) is looked at once the change is whole;
    // not before start, as a run then would find no cloud sign-in yet, fail, and move the missed date on.
    connect(&MSettings::instance(), &MSettings::changed, this, &BackupScheduler::scheduler,
        Qt::ConnectionType(Qt::QueuedConnection | Qt::UniqueConnection));
    scheduler();
}

void BackupScheduler::scheduler()
{
    m_timer.stop();
    if (!BackupSchedule::isPeriodic(BackupSchedule::current()))
        return;
    const QDateTime due = Platform::get<UserDefaults>().value(BackupSchedule::BackupDateKey).toDateTime();
    const QDateTime now = Platform::get<Clock>().now();
    if (!BackupSchedule::isDue(due, now)) {
        waitForTheDate(due, now);
        return;
    }
    auto ticket = QGuiApplication::modalWindow() ? BackupCoordinator::Ticket() : m_coordinator.tryBegin();
    if (!ticket) {
        m_timer.start(RetryMilliseconds);
        return;
    }
    m_takeBackUp([this, due, ticket](bool success) { finishRun(due, success); });
}

void BackupScheduler::waitForTheDate(const QDateTime &due, const QDateTime &now)
{
    const qint64 wait = due.isValid() ? now.msecsTo(due) + 1 : LongestWaitMilliseconds;
    m_timer.start(int(std::clamp<qint64>(wait, 0, LongestWaitMilliseconds)));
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
    // Missed periods leave the next date due already: their runs follow one retry apart.
    if (BackupSchedule::isDue(
            defaults.value(BackupSchedule::BackupDateKey).toDateTime(), Platform::get<Clock>().now()))
        m_timer.start(RetryMilliseconds);
    else
        scheduler();
}
