#pragma once

#include "model/ShownAlarmRecord.h"
#include "platform/ReminderStore.h"

#include <QHash>
#include <QObject>
#include <QTimer>
#include <optional>

class EKReminderStoreHolder;

// Sounds the alarms of the open reminders while the program runs and
// reminders are switched on. A date alarm fires at its time (each time a
// recurrence rule gives, for a repeating reminder); a place alarm when the
// computer's position crosses its radius, inward for arriving, outward for
// leaving. A fired alarm is marked acknowledged in the store, or in the
// program's own record for an item the store cannot write back, so it fires
// once, across restarts too; alarms missed while the program was not running
// fire at the first look, and more than a few at once make one notice with
// their count. One timer is aimed at the next alarm and looks again every
// ten minutes and at every change of the reminders.
class ReminderAlarms : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 RecheckMilliseconds = qint64(10) * 60 * 1000;
    // More alarms than this at one look make one notice.
    static constexpr int NoticesAtOnce = 5;
    // The radius of a place alarm that gives none, in metres.
    static constexpr double DefaultRadius = 100;

    explicit ReminderAlarms(EKReminderStoreHolder &holder, QObject *parent = nullptr);

    // Fires the alarms whose time has come and aims the timer at the next one.
    void checkAlarms();
    // When the next date alarm fires; invalid when none will.
    QDateTime nextAlarm() const;

signals:
    // The user opened the notice of the reminder with the uid; an empty uid for a notice of several.
    void reminderOpenRequested(const QString &uid);

private:
    struct Due
    {
        Reminder reminder;
        qsizetype alarm = 0;
    };

    static QString keyOf(const Reminder &reminder, qsizetype alarm);
    // When the alarm was last shown: in the store, in the record, or in this run.
    QDateTime acknowledged(const Reminder &reminder, qsizetype alarm) const;
    QList<Due> dueAlarms(const QDateTime &now) const;
    void fire(const QList<Due> &due, const QDateTime &now);
    void acknowledge(const Due &due, const QDateTime &now);
    // Takes the open reminders of a fetch; the record forgets the alarms of the others.
    void takeOpen(const ReminderSnapshot &snapshot);
    void positionChanged(const GeoPoint &position);
    // Runs the position source while a place alarm waits.
    void followPlaces();
    bool enabled() const;

    EKReminderStoreHolder &m_holder;
    QList<Reminder> m_open;
    QHash<QString, QDateTime> m_shownThisRun;
    ShownAlarmRecord m_record;
    // Whether the computer was inside each place alarm's radius at the last position.
    QHash<QString, bool> m_inside;
    QHash<quint32, QString> m_noticeUids;
    QTimer m_timer;
};
