#pragma once

#include "backup/BackupSchedule.h"
#include "backup/BackupTarget.h"

#include <QElapsedTimer>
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
// the "Backup now" and "Restore now" buttons, and the sign-in rows of Google
// Drive and Dropbox.
class BackupPane : public QWidget
{
    Q_OBJECT

public:
    // Alt+G and Alt+D are taken in the pane; one sign-in row shows at a time.
    static inline const QString SignInTitle = QStringLiteral("Logi&n");
    static inline const QString SignOutTitle = QStringLiteral("Logou&t");
    static inline const QString SigningInTitle = QStringLiteral("Logging in...");
    static inline const QString DropboxSignedInLog = QStringLiteral("Success! User is logged into Dropbox.");
    // Drawing the Backup row asks Dropbox for the account no more often than this.
    static constexpr int AccountAskIntervalMs = 5'000;
    static inline const QString GoogleSignedOutText = QStringLiteral("Please login to google");
    static inline const QString DropboxSignedOutText = QStringLiteral("Please login to dropbox");
    static inline const QString ICloudSignInTitle = QStringLiteral("Sig&n in to iCloud");
    static inline const QString ICloudSignOutTitle = QStringLiteral("Sign ou&t of iCloud");
    static inline const QString ICloudSignedInText = QStringLiteral("Signed in to iCloud");
    static inline const QString ICloudSignedOutText = QStringLiteral("Not signed in to iCloud");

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

    // Signs out of Google Drive, or signs in in the browser behind the progress sheet.
    void loginLogout();
    // Unlinks Dropbox, or links it in the browser.
    void drobBoxLoginLogout();
    // Shows the Dropbox link in its row and asks for the account's e-mail address.
    void updateDropBoxStatus();
    // Signs in to iCloud in the browser, or out.
    void icloudLoginLogout();
    void updateICloudStatus();

    // Restores the chosen items from the chosen target.
    void restorebackupNow();
    // Shows what a restore put in place (the dates of the restored preferences).
    void refreshUIAfterRestore();

private:
    QWidget *makeContents();
    QWidget *makeSchedule();
    QWidget *makeTargets();
    QWidget *makeSignInRow(const QString &buttonName, const QString &labelName, const QString &signedOut,
        const QString &account, QPushButton *&button, QLabel *&label);
    void updateGoogleStatus();
    void accountsLoaded();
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
    QPushButton *m_restorenow = nullptr;
    QWidget *m_googleSignIn = nullptr;
    QWidget *m_dropboxSignIn = nullptr;
    QPushButton *m_loginLogoutBtn = nullptr;
    QLabel *m_loggedInUser = nullptr;
    QPushButton *m_dboxLoginLogoutBtn = nullptr;
    QLabel *m_dboxLoggedInUser = nullptr;
    QWidget *m_icloudSignIn = nullptr;
    QPushButton *m_icloudLoginLogoutBtn = nullptr;
    QLabel *m_icloudStatus = nullptr;
    QLabel *m_prevBackupTime = nullptr;
    QLabel *m_nextBackupTime = nullptr;

    BackupService &m_backups;
    bool m_askingAccount = false;
    QElapsedTimer m_lastAccountAnswer;
};
