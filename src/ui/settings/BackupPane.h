#pragma once

#include "backup/BackupSchedule.h"
#include "backup/BackupTarget.h"

#include <QWidget>
#include <array>
#include <optional>

class BackupService;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QTimeEdit;
class SegmentedControl;

// The Backup pane of the Settings tab: what a backup carries, when it runs
// and where it goes, the dates of the last and the next scheduled backup, and
// the "Backup now" button, which has the backups run one.
class BackupPane : public QWidget
{
    Q_OBJECT

public:
    static inline const QString SignInTitle = QStringLiteral("Login");
    static inline const QString GoogleSignedOutText = QStringLiteral("Please login to google");
    static inline const QString DropboxSignedOutText = QStringLiteral("Please login to dropbox");

    explicit BackupPane(BackupService &backups, QWidget *parent = nullptr);

    QAbstractButton *scheduleButton(BackupSchedule::Kind kind) const;
    QAbstractButton *targetButton(BackupTarget::Kind kind) const;

    // Stores the schedule chosen in the pane and the date of its next backup.
    void backupSchedule();
    // Shows the settings and the stored dates.
    void reloadAllData();
    // Segment 0 (on) lets the contents be chosen and a backup be started; any other (off) does not.
    // The choice is not stored.
    void backupPreferenceClicked(int segment);

private:
    QWidget *makeContents();
    QWidget *makeSchedule();
    QWidget *makeTargets();
    QWidget *makeSignInRow(const QString &buttonName, const QString &labelName, const QString &signedOut,
        const QString &account);
    // Each cloud service's sign-in row is seen while it is the target.
    void showSignInRows(std::optional<BackupTarget::Kind> target);
    void scheduleClicked(BackupSchedule::Kind kind);
    void targetClicked(BackupTarget::Kind kind);
    void showDates();
    BackupSchedule::Kind checkedSchedule() const;

    SegmentedControl *m_backupIsActiveControl = nullptr;
    std::array<QCheckBox *, 3> m_contentBoxes {};
    std::array<QRadioButton *, 5> m_scheduleButtons {};
    std::array<QRadioButton *, 4> m_targetButtons {};
    QTimeEdit *m_backupTimePicker = nullptr;
    QPushButton *m_backupnow = nullptr;
    QWidget *m_googleSignIn = nullptr;
    QWidget *m_dropboxSignIn = nullptr;
    QLabel *m_prevBackupTime = nullptr;
    QLabel *m_nextBackupTime = nullptr;
};
