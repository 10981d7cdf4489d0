/*
 * Builds each kind of reminder alarm from a default alarm, setting only its own fields, and
 * compares reminders field by field.
 */
#include "ReminderStore.h"

ReminderAlarm ReminderAlarm::atDate(const QDateTime &date)
{
    ReminderAlarm alarm;
    alarm.absoluteDate = date;
    return alarm;
}

ReminderAlarm ReminderAlarm::fromStart(qint64 seconds)
{
    ReminderAlarm alarm;
    alarm.relativeOffset = seconds;
    return alarm;
}

ReminderAlarm ReminderAlarm::fromDue(qint64 seconds)
{
    // fromDue(-900) gives relativeOffset -900 with relativeToDue set: fifteen minutes before the
    // due date.
    ReminderAlarm alarm = fromStart(seconds);
    alarm.relativeToDue = true;
    return alarm;
}

ReminderAlarm ReminderAlarm::atPlace(Proximity proximity, double radius)
{
    ReminderAlarm alarm;
    alarm.proximity = proximity;
    alarm.radius = radius;
    return alarm;
}

bool Reminder::sameFields(const Reminder &other) const
{
    // fileName, source and writable are left out, so only the shown and edited fields decide.
    return uid == other.uid && listId == other.listId && title == other.title && notes == other.notes
        && priority == other.priority && completed == other.completed && start == other.start
        && due == other.due && recurrenceRules == other.recurrenceRules && location == other.location
        && geo == other.geo && alarms == other.alarms;
}
