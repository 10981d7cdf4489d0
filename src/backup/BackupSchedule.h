#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

// When scheduled backups run: the schedule chosen in the Backup pane and the
// date arithmetic of the next backup. Dates keep the wall-clock time in the
// time zone of the moment they are counted from, across daylight-saving changes.
class BackupSchedule
{
public:
    enum Kind { Off, Manual, Daily, Weekly, Monthly };

    // User defaults: the moment of the next scheduled backup, and of the last successful one.
    static inline const QString BackupDateKey = QStringLiteral("backupDate");
    static inline const QString PreviousBackupDateKey = QStringLiteral("prevBackupDate");
    // What the next-date label shows when no backup is scheduled.
    static inline const QString NotAvailableText = QStringLiteral("NA");

    // The schedule stored in the settings; Off when none is.
    static Kind current();
    // Stores the schedule: its switch on, the other four off.
    static void setCurrent(Kind kind);
    static bool isPeriodic(Kind kind) { return kind == Daily || kind == Weekly || kind == Monthly; }

    // The next backup when a schedule is chosen or its time of day changes:
    // today at that time for Daily (even when it has passed), a week on for
    // Weekly, a month on for Monthly (a day beyond the month's end carries
    // over: January 31 gives March 3). Invalid for Off and Manual.
    static QDateTime nextDate(Kind kind, QTime timeOfDay, const QDateTime &now);

    // The next backup after a scheduled run, counted in the zone. Success
    // counts one period on from the date the run was due; a failure tries
    // again one day after the given date, whatever the period.
    static QDateTime dateAfterRun(Kind kind, const QDateTime &date, bool success, const QTimeZone &zone);

    // Whether a stored date has come: it exists and lies strictly before now.
    static bool isDue(const QDateTime &date, const QDateTime &now) { return date.isValid() && date < now; }

private:
    static QDateTime onePeriodLater(Kind kind, const QDateTime &date);
};
