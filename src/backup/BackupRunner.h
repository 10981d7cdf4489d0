#pragma once

#include "backup/BackupCoordinator.h"
#include "backup/BackupSchedule.h"
#include "backup/BackupSheet.h"
#include "backup/BackupTarget.h"
#include "platform/Alerts.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// The backup button: with a periodic schedule it only tells the schedule,
// and with Off why it does nothing; with Manual it runs one backup of the chosen items to the chosen target
// behind the progress sheet, ends with an alert, and is over when that alert
// is dismissed. Error texts are shown as they stand. One run at a time.
// The scheduler's runs take the same road to the chosen cloud target.
class BackupRunner : public QObject
{
    Q_OBJECT

public:
    static inline const QString ErrorTitle = QStringLiteral("Error");
    static inline const QString SummaryTitle = QStringLiteral("Alert");
    static inline const QString NoItemText = QStringLiteral("No backup option is selected");
    static inline const QString ScheduledUnavailableTitle = QStringLiteral("Backup Failed");
    // Why the button runs no backup when it cannot tell a schedule.
    static inline const QString ScheduleOffText
        = QStringLiteral("Backups are off. Choose Manual under Schedule to back up now.");
    static inline const QString NoTargetText
        = QStringLiteral("No place to save the backup is chosen. Choose one under Save backup to.");
    static inline const QString ScheduledLocalText
        = QStringLiteral("Scheduled backups never go to a local folder. Choose Manual under Schedule to back "
                         "up to a folder now, or choose another place to save the backup.");
    static inline const QString NoBackupDateText
        = QStringLiteral("No next backup is set. Choose the schedule or its time again to set it.");

    // The target of a kind, or null when this build has none of that kind.
    using TargetFor = std::function<BackupTarget *(BackupTarget::Kind kind)>;

    BackupRunner(
        BackupCoordinator &coordinator, BackupSheet &sheet, TargetFor targetFor, QObject *parent = nullptr);

    void takebackupNow();

    using Report = std::function<void(bool success)>;
    // One scheduled run, under the scheduler's ticket: the chosen items to the chosen cloud target.
    // Reports once, after its last alert is dismissed; a local folder target runs and reports nothing.
    void takeBackUp(const Report &report);

    // "Backup now set for 'once a week' at '9:30 PM' to 'Dropbox'".
    static QString scheduleSummary(BackupSchedule::Kind schedule, const QDateTime &backupDate,
        BackupTarget::Kind target, const QLocale &locale);
    // The target chosen in the settings, tested in the order Google Drive, Dropbox, iCloud, local folder.
    static std::optional<BackupTarget::Kind> chosenTarget();
    // Stores the target: its switch on, the other three off.
    static void setChosenTarget(BackupTarget::Kind kind);
    static bool isChosen(BackupItem::Kind item);

signals:
    // A run stored "prevBackupDate".
    void previousBackupDateChanged();

private:
    struct Run;

    // The schedule as the button tells it, or why no backup is set.
    static QString currentSummary();
    void start(const std::shared_ptr<Run> &run);
    void backUpFrom(const std::shared_ptr<Run> &run, int item);
    void finish(const std::shared_ptr<Run> &run);
    void fail(const std::shared_ptr<Run> &run, const QString &error);
    // Ends the run: shows the alert, if any, and reports once it is dismissed.
    static void end(const std::shared_ptr<Run> &run, bool success, const std::optional<Alert> &shown);
    static void alert(const Alert &shown, const BackupCoordinator::Ticket &ticket);

    BackupCoordinator &m_coordinator;
    BackupSheet &m_sheet;
    TargetFor m_targetFor;
};
