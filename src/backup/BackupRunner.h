#pragma once

#include "backup/BackupCoordinator.h"
#include "backup/BackupSchedule.h"
#include "backup/BackupSheet.h"
#include "backup/BackupTarget.h"

#include <QList>
#include <QLocale>
#include <QObject>
#include <functional>
#include <memory>
#include <optional>

// The backup button: with a periodic schedule it only tells the schedule;
// with Manual it runs one backup of the chosen items to the chosen target
// behind the progress sheet, ends with an alert, and is over when that alert
// is dismissed. Error texts are shown as they stand. One run at a time.
class BackupRunner : public QObject
{
    Q_OBJECT

public:
    static inline const QString ErrorTitle = QStringLiteral("Error");
    static inline const QString SummaryTitle = QStringLiteral("Alert");
    static inline const QString NoItemText = QStringLiteral("No backup option is selected");

    // The target of a kind, or null when this build has none of that kind.
    using TargetFor = std::function<BackupTarget *(BackupTarget::Kind kind)>;

    BackupRunner(
        BackupCoordinator &coordinator, BackupSheet &sheet, TargetFor targetFor, QObject *parent = nullptr);

    void takebackupNow();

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

    void showSummary();
    void start(BackupTarget &target, BackupCoordinator::Ticket ticket);
    void backUpFrom(const std::shared_ptr<Run> &run, int item);
    void finish(const std::shared_ptr<Run> &run);
    void fail(const std::shared_ptr<Run> &run, const QString &error);
    static void alert(const QString &title, const QString &text, const BackupCoordinator::Ticket &ticket);

    BackupCoordinator &m_coordinator;
    BackupSheet &m_sheet;
    TargetFor m_targetFor;
};
