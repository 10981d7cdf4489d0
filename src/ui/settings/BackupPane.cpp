/*
 * Builds the Backup settings pane and keeps it in step with a BackupService, which supplies the
 * runner, restorer, scheduler, cloud targets, coordinator and sign-in sheet. The schedule and
 * target radio groups store their choice through BackupSchedule and BackupRunner. backupSchedule
 * then recomputes the next date into UserDefaults before calling the scheduler. Service signals
 * drive the refreshes: a restore rereads the whole pane, date changes redraw the two date labels,
 * and sign-in changes redraw the matching account row. Google, Dropbox and iCloud sign-ins start
 * only when the coordinator grants a ticket, and their callbacks keep a copy of that ticket.
 */
#include "BackupPane.h"

#include "backup/BackupService.h"
#include "foundation/Logging.h"
#include "model/MSettings.h"
#include "platform/Alerts.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"
#include "ui/settings/NamedControl.h"
#include "ui/settings/SettingBinding.h"
#include "ui/widgets/RadioTabStop.h"
#include "ui/widgets/SegmentedControl.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {

QString shownDate(const QVariant &stored)
{
    // Stored dates are QDateTime values. Each is moved to local time before being written in the
    // locale's short format.
    return QLocale().toString(stored.toDateTime().toLocalTime(), QLocale::ShortFormat);
}

} // namespace

BackupPane::BackupPane(BackupService &backups, QWidget *parent)
    : QWidget(parent)
    , m_backups(backups)
{
    setObjectName(QStringLiteral("BackupPane"));
    auto *layout = new QVBoxLayout(this);
    // Backups start switched on, whatever the stored preference says: that preference is never written
    // after its first load, and a switch shown off over contents that can still be backed up would say
    // the opposite of what the pane does.
    m_backupIsActiveControl = new SegmentedControl(tr("Backup"), { tr("On"), tr("Off") });
    m_backupIsActiveControl->setObjectName(QStringLiteral("backupIsActiveControl"));
    m_backupIsActiveControl->segment(0)->setObjectName(QStringLiteral("backupOn"));
    m_backupIsActiveControl->segment(1)->setObjectName(QStringLiteral("backupOff"));
    m_backupIsActiveControl->setSelectedSegment(0);
    connect(m_backupIsActiveControl, &SegmentedControl::segmentClicked, this,
        &BackupPane::backupPreferenceClicked);
    layout->addWidget(m_backupIsActiveControl, 0, Qt::AlignLeft);
    layout->addWidget(makeContents());
    // Side by side: one above the other they need more height than the window has at its first size.
    auto *when = new QHBoxLayout;
    when->addWidget(makeSchedule());
    when->addWidget(makeTargets());
    layout->addLayout(when);
    m_backupnow = named(new QPushButton(tr("&Backup now")), QStringLiteral("backupnow"), tr("Backup now"));
    m_restorenow
        = named(new QPushButton(tr("&Restore now")), QStringLiteral("restorenow"), tr("Restore now"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_backupnow);
    buttons->addWidget(m_restorenow);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_backupnow, &QPushButton::clicked, &backups.runner(), &BackupRunner::takebackupNow);
    connect(m_restorenow, &QPushButton::clicked, this, &BackupPane::restorebackupNow);
    // After a restore, every control is reread from stored settings through reloadAllData.
    connect(&backups.restorer(), &RestoreRunner::restored, this, &BackupPane::refreshUIAfterRestore);
    connect(&backups.runner(), &BackupRunner::previousBackupDateChanged, this, &BackupPane::showDates);
    connect(&backups.scheduler(), &BackupScheduler::datesChanged, this, &BackupPane::showDates);

    CloudTargets &cloud = backups.cloud();
    connect(&cloud, &CloudTargets::loaded, this, &BackupPane::accountsLoaded);
    connect(&cloud.google(), &GoogleAuthorizer::signedInChanged, this, &BackupPane::updateGoogleStatus);
    connect(
        &cloud.icloud(), &CloudKitWebServicesStore::signedInChanged, this, &BackupPane::updateICloudStatus);
    connect(&cloud.dropbox(), &DropboxClient::linkChanged, this, [this] {
        // Invalidating the timer lets the next updateDropBoxStatus ask for the account at once
        // instead of waiting out the interval.
        m_lastAccountAnswer.invalidate();
        updateDropBoxStatus();
    });

    // The picker waits for a click on a periodic schedule.
    m_backupTimePicker->setEnabled(false);
    // Checks the stored schedule and target and fills the account rows. It needs every widget
    // built above, so it runs last.
    reloadAllData();
}

void BackupPane::accountsLoaded()
{
    // A remembered Google sign-in gets its authorization service set up once the accounts have
    // loaded, before the three rows are redrawn.
    if (m_backups.cloud().google().isLoggedInViaGoogle())
        m_backups.cloud().google().setUpAuthorizationService();
    updateGoogleStatus();
    updateDropBoxStatus();
    updateICloudStatus();
}

QAbstractButton *BackupPane::scheduleButton(BackupSchedule::Kind kind) const
{
    // Indexed by the kind's value, which equals the button's position in makeSchedule's table,
    // because group ids are cast straight to kinds.
    return m_scheduleButtons[kind];
}

QAbstractButton *BackupPane::targetButton(BackupTarget::Kind kind) const
{
    return m_targetButtons[kind];
}

QWidget *BackupPane::makeContents()
{
    auto *box = new QGroupBox(tr("Contents"));
    auto *layout = new QVBoxLayout(box);
    MSettings &settings = MSettings::instance();
    auto *general = named(
        new QCheckBox(tr("&General preferences")), QStringLiteral("generalBack"), tr("General preferences"));
    auto *shortcuts = named(new QCheckBox(tr("&Shortcuts")), QStringLiteral("shortcutBack"), tr("Shortcuts"));
    auto *storages = named(new QCheckBox(tr("&Clips, notes and scripts")), QStringLiteral("cnsBack"),
        tr("Clips, notes and scripts"));
    SettingBinding::bind(general, settings, &MSettings::bgeneralBack, &MSettings::setBgeneralBack);
    SettingBinding::bind(shortcuts, settings, &MSettings::bshortcutBack, &MSettings::setBshortcutBack);
    SettingBinding::bind(storages, settings, &MSettings::bcnsBack, &MSettings::setBcnsBack);
    // Kept so that the Backup switch can enable or disable all three boxes at once.
    m_contentBoxes = { general, shortcuts, storages };
    for (QCheckBox *check : m_contentBoxes)
        layout->addWidget(check);
    return box;
}

void BackupPane::backupPreferenceClicked(int segment)
{
    // Segment 0 is On. Turning the switch off only greys the contents and the two buttons: nothing
    // is stored, and the schedule is left as it is.
    const bool on = segment == 0;
    for (QCheckBox *check : m_contentBoxes)
        check->setEnabled(on);
    m_backupnow->setEnabled(on);
    m_restorenow->setEnabled(on);
}

QWidget *BackupPane::makeSchedule()
{
    auto *box = new QGroupBox(tr("Schedule"));
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    const std::array<std::pair<QString, QString>, 5> buttons { {
        { QStringLiteral("offRadioBtn"), tr("O&ff") },
        { QStringLiteral("manualRadioBtn"), tr("&Manual") },
        { QStringLiteral("dayRadioBtn"), tr("&Daily") },
        { QStringLiteral("weekRadioBtn"), tr("&Weekly") },
        { QStringLiteral("monthlyRadioBtn"), tr("M&onthly") },
    } };
    // The loop index is both the array slot and the group id, so idClicked hands back a value that
    // casts directly to BackupSchedule::Kind.
    for (int kind = 0; kind < int(buttons.size()); ++kind) {
        // The accessible name is the visible text with its & mnemonic marker removed.
        auto *button = named(new QRadioButton(buttons[kind].second), buttons[kind].first,
            withoutMnemonic(buttons[kind].second));
        m_scheduleButtons[kind] = button;
        group->addButton(button, kind);
        layout->addWidget(button);
    }
    // A local folder disables the periodic buttons, which may hold the group's Tab stop.
    new RadioTabStop(group);
    connect(group, &QButtonGroup::idClicked, this,
        [this](int kind) { scheduleClicked(BackupSchedule::Kind(kind)); });

    auto *times = new QFormLayout;
    m_backupTimePicker
        = named(new QTimeEdit, QStringLiteral("backupTimePicker"), tr("Time of the scheduled backup"));
    // 21:00 is only the starting value. reloadAllData replaces it with the time of the stored next
    // date when one exists.
    m_backupTimePicker->setTime(QTime(21, 0));
    // Every edit of the time reschedules. reloadAllData blocks this signal while it shows the
    // stored time.
    connect(m_backupTimePicker, &QTimeEdit::timeChanged, this, &BackupPane::backupSchedule);
    m_prevBackupTime = named(new QLabel, QStringLiteral("prevBackupTime"), tr("Previous backup"));
    m_nextBackupTime = named(new QLabel, QStringLiteral("nextBackupTime"), tr("Next backup"));
    times->addRow(tr("Time:"), m_backupTimePicker);
    times->addRow(tr("Previous backup:"), m_prevBackupTime);
    times->addRow(tr("Next backup:"), m_nextBackupTime);
    layout->addLayout(times);
    return box;
}

QWidget *BackupPane::makeTargets()
{
    auto *box = new QGroupBox(tr("Save backup to"));
    auto *layout = new QVBoxLayout(box);
    auto *group = new QButtonGroup(box);
    const std::array<std::pair<QString, QString>, 4> buttons { {
        { QStringLiteral("localFolderRadioBtn"), tr("&Local folder") },
        { QStringLiteral("iCloudRadioBtn"), tr("&iCloud") },
        { QStringLiteral("dropboxRadioBtn"), tr("Dro&pbox") },
        { QStringLiteral("googleRadioBtn"), tr("Google Dri&ve") },
    } };
    // As with the schedule, the index is the group id and casts to BackupTarget::Kind.
    for (int kind = 0; kind < int(buttons.size()); ++kind) {
        auto *button = named(new QRadioButton(buttons[kind].second), buttons[kind].first,
            withoutMnemonic(buttons[kind].second));
        m_targetButtons[kind] = button;
        group->addButton(button, kind);
        layout->addWidget(button);
    }
    connect(
        group, &QButtonGroup::idClicked, this, [this](int kind) { targetClicked(BackupTarget::Kind(kind)); });
    // makeSignInRow returns each row's button and label through its reference parameters, so those
    // members are set before the connects below.
    m_googleSignIn = makeSignInRow(QStringLiteral("loginLogoutBtn"), QStringLiteral("loggedInUser"),
        GoogleSignedOutText, tr("Google Drive account"), m_loginLogoutBtn, m_loggedInUser);
    m_dropboxSignIn = makeSignInRow(QStringLiteral("dboxLoginLogoutBtn"), QStringLiteral("dboxLoggedInUser"),
        DropboxSignedOutText, tr("Dropbox account"), m_dboxLoginLogoutBtn, m_dboxLoggedInUser);
    connect(m_loginLogoutBtn, &QPushButton::clicked, this, &BackupPane::loginLogout);
    connect(m_dboxLoginLogoutBtn, &QPushButton::clicked, this, &BackupPane::drobBoxLoginLogout);
    m_icloudSignIn = makeSignInRow(QStringLiteral("icloudLoginLogoutBtn"), QStringLiteral("icloudStatus"),
        ICloudSignedOutText, tr("iCloud account"), m_icloudLoginLogoutBtn, m_icloudStatus);
    connect(m_icloudLoginLogoutBtn, &QPushButton::clicked, this, &BackupPane::icloudLoginLogout);
    layout->addWidget(m_googleSignIn);
    layout->addWidget(m_dropboxSignIn);
    layout->addWidget(m_icloudSignIn);
    return box;
}

QWidget *BackupPane::makeSignInRow(const QString &buttonName, const QString &labelName,
    const QString &signedOut, const QString &account, QPushButton *&button, QLabel *&label)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The button starts with the sign-in title and the label with the signed-out text. The update
    // functions relabel both once the state is known.
    button = named(new QPushButton(SignInTitle), buttonName, account + tr(" sign-in"));
    label = named(new QLabel(signedOut), labelName, account);
    layout->addWidget(button);
    layout->addWidget(label);
    layout->addStretch();
    return row;
}

void BackupPane::loginLogout()
{
    GoogleAuthorizer &google = m_backups.cloud().google();
    // Signing out takes no ticket from the coordinator. The row is redrawn whether or not it
    // worked, and a failure is shown in an alert.
    if (google.isLoggedInViaGoogle()) {
        google.logoutFromGoogle([this](bool success, const QString &error) {
            if (!success)
                Platform::get<Alerts>().show({ BackupRunner::ErrorTitle, error });
            updateGoogleStatus();
        });
        return;
    }
    // A sign-in is one of the runs that go one at a time.
    auto ticket = m_backups.coordinator().tryBegin();
    // No ticket means the coordinator refused the run, and the click is then ignored without any
    // message.
    if (!ticket)
        return;
    m_backups.sheet().show(SigningInTitle);
    // The callback keeps its own copy of the ticket for as long as the callback itself lives.
    google.loginToGoogle([this, ticket](bool success, const QString &error) {
        m_backups.sheet().close();
        // The answer came from the browser: the program comes forward again.
        window()->raise();
        window()->activateWindow();
        updateGoogleStatus();
        if (!success)
            Platform::get<Alerts>().show({ BackupRunner::ErrorTitle, error }, [ticket](int) {});
    });
}

void BackupPane::updateGoogleStatus()
{
    const GoogleAuthorizer &google = m_backups.cloud().google();
    const bool signedIn = google.isLoggedInViaGoogle();
    // The account's email is shown only while signed in; otherwise the label shows the fixed
    // signed-out text.
    m_loggedInUser->setText(signedIn ? google.userEmail() : GoogleSignedOutText);
    m_loginLogoutBtn->setText(signedIn ? SignOutTitle : SignInTitle);
}

void BackupPane::drobBoxLoginLogout()
{
    DropboxClient &dropbox = m_backups.cloud().dropbox();
    if (dropbox.isLinked()) {
        dropbox.unlink([this](bool success, const QString &error) {
            if (!success)
                Platform::get<Alerts>().show({ BackupRunner::ErrorTitle, error });
            updateDropBoxStatus();
        });
        return;
    }
    auto ticket = m_backups.coordinator().tryBegin();
    if (!ticket)
        return;
    dropbox.signIn([this, ticket](bool success, const QString &error) {
        updateDropBoxStatus();
        if (success) {
            // Only a successful sign-in brings the settings window forward again.
            qCInfo(lcUi).noquote() << DropboxSignedInLog;
            window()->raise();
            window()->activateWindow();
            return;
        }
        // A refused or abandoned sign-in is only logged; a missing keyring needs the user's hand.
        qCWarning(lcUi, "The Dropbox sign-in failed: %s", qUtf8Printable(error));
        // An error that starts with the no-keyring text is the only failure shown in an alert.
        // That alert keeps a copy of the ticket, as with Google.
        if (error.startsWith(SecretStore::NoKeyringText))
            Platform::get<Alerts>().show({ BackupRunner::ErrorTitle, error }, [ticket](int) {});
    });
}

void BackupPane::updateDropBoxStatus()
{
    DropboxClient &dropbox = m_backups.cloud().dropbox();
    const bool linked = dropbox.isLinked();
    m_dboxLoginLogoutBtn->setText(linked ? SignOutTitle : SignInTitle);
    if (!linked) {
        m_dboxLoggedInUser->setText(DropboxSignedOutText);
        return;
    }
    // The signed-out text is cleared so the row does not keep saying signed out while the account
    // is being fetched.
    if (m_dboxLoggedInUser->text() == DropboxSignedOutText)
        m_dboxLoggedInUser->clear();
    // The row is drawn often: the account is asked again only when no answer is awaited and the last
    // one is more than a few seconds old.
    if (m_askingAccount
        || (m_lastAccountAnswer.isValid() && m_lastAccountAnswer.elapsed() < AccountAskIntervalMs))
        return;
    // Set before the request so that redraws during the wait do not ask again.
    m_askingAccount = true;
    dropbox.currentAccount([this](bool success, const QString &email) {
        m_askingAccount = false;
        m_lastAccountAnswer.start();
        // Checked again because the link may have been removed while the answer was pending. A
        // failed answer leaves the label empty.
        if (m_backups.cloud().dropbox().isLinked())
            m_dboxLoggedInUser->setText(success ? email : QString());
    });
}

void BackupPane::icloudLoginLogout()
{
    CloudKitWebServicesStore &icloud = m_backups.cloud().icloud();
    // Shared by sign-in and sign-out: it redraws the row first, then shows an alert if the call
    // failed.
    const auto failed = [this](bool success, const QString &error) {
        updateICloudStatus();
        if (!success)
            Platform::get<Alerts>().show({ BackupRunner::ErrorTitle, error });
    };
    if (icloud.isSignedIn()) {
        icloud.signOut(failed);
        return;
    }
    auto ticket = m_backups.coordinator().tryBegin();
    if (!ticket)
        return;
    m_backups.sheet().show(SigningInTitle);
    // failed is captured by copy, so the same handler runs after the sheet closes and the window
    // comes forward.
    icloud.signIn([this, ticket, failed](bool success, const QString &error) {
        m_backups.sheet().close();
        // The answer came from the browser: the program comes forward again.
        window()->raise();
        window()->activateWindow();
        failed(success, error);
    });
}

void BackupPane::updateICloudStatus()
{
    const bool signedIn = m_backups.cloud().icloud().isSignedIn();
    // iCloud shows only a fixed signed-in or signed-out text, with no account name.
    m_icloudStatus->setText(signedIn ? ICloudSignedInText : ICloudSignedOutText);
    m_icloudLoginLogoutBtn->setText(signedIn ? ICloudSignOutTitle : ICloudSignInTitle);
}

void BackupPane::restorebackupNow()
{
    m_backups.restorer().restorebackupNow();
}

void BackupPane::refreshUIAfterRestore()
{
    reloadAllData();
}

void BackupPane::showSignInRows(std::optional<BackupTarget::Kind> target)
{
    // An empty target hides all three rows. So does Local folder, which has no sign-in row.
    m_googleSignIn->setVisible(target == BackupTarget::GoogleDrive);
    m_dropboxSignIn->setVisible(target == BackupTarget::Dropbox);
    m_icloudSignIn->setVisible(target == BackupTarget::ICloud);
}

void BackupPane::scheduleClicked(BackupSchedule::Kind kind)
{
    // Manual keeps both buttons active but leaves the time picker disabled. Only a periodic kind
    // uses a time.
    m_backupnow->setEnabled(kind != BackupSchedule::Off);
    m_restorenow->setEnabled(kind != BackupSchedule::Off);
    m_backupTimePicker->setEnabled(BackupSchedule::isPeriodic(kind));
    // backupSchedule does not use kind; it finds the schedule again through checkedSchedule.
    backupSchedule();
}

void BackupPane::targetClicked(BackupTarget::Kind kind)
{
    // The target is stored at once through BackupRunner; the schedule and its date are not
    // recomputed here.
    BackupRunner::setChosenTarget(kind);
    showSignInRows(kind);
    // Scheduled runs never go to a local folder; a periodic choice stays as it was.
    for (auto periodic : { BackupSchedule::Daily, BackupSchedule::Weekly, BackupSchedule::Monthly })
        m_scheduleButtons[periodic]->setEnabled(kind != BackupTarget::LocalFolder);
}

void BackupPane::backupSchedule()
{
    const BackupSchedule::Kind kind = checkedSchedule();
    BackupSchedule::setCurrent(kind);
    UserDefaults &defaults = Platform::get<UserDefaults>();
    const QDateTime next
        = BackupSchedule::nextDate(kind, m_backupTimePicker->time(), Platform::get<Clock>().now());
    // When nextDate gives an invalid date, the stored key is removed, and showDates then shows
    // NotAvailableText.
    if (next.isValid())
        defaults.setValue(BackupSchedule::BackupDateKey, next);
    else
        defaults.remove(BackupSchedule::BackupDateKey);
    // synchronize runs before the scheduler call, so the new date is already stored when the
    // scheduler runs.
    defaults.synchronize();
    m_backups.scheduler().scheduler(); // its timer waits for the new date
    showDates();
}

void BackupPane::reloadAllData()
{
    const BackupSchedule::Kind schedule = BackupSchedule::current();
    // The stored kind indexes the button array directly. A programmatic setChecked does not emit
    // idClicked, so nothing is written back.
    m_scheduleButtons[schedule]->setChecked(true);
    m_backupnow->setEnabled(schedule != BackupSchedule::Off);
    m_restorenow->setEnabled(schedule != BackupSchedule::Off);
    const auto target = BackupRunner::chosenTarget();
    // With no stored target, no target button is checked and every sign-in row stays hidden.
    if (target)
        m_targetButtons[*target]->setChecked(true);
    showSignInRows(target);
    updateGoogleStatus();
    updateDropBoxStatus();
    updateICloudStatus();
    // An empty target also differs from LocalFolder, so the periodic buttons stay enabled in that
    // case.
    for (auto periodic : { BackupSchedule::Daily, BackupSchedule::Weekly, BackupSchedule::Monthly })
        m_scheduleButtons[periodic]->setEnabled(target != BackupTarget::LocalFolder);
    const QDateTime next = Platform::get<UserDefaults>().value(BackupSchedule::BackupDateKey).toDateTime();
    if (next.isValid()) {
        // Showing the stored time is no change of the schedule.
        const QSignalBlocker quiet(m_backupTimePicker);
        // The picker takes the time part of the stored next date in local time. With no date
        // stored, it keeps its current time.
        m_backupTimePicker->setTime(next.toLocalTime().time());
    }
    showDates();
}

void BackupPane::showDates()
{
    const UserDefaults &defaults = Platform::get<UserDefaults>();
    const QVariant previous = defaults.value(BackupSchedule::PreviousBackupDateKey);
    // An unset previous date leaves the label empty.
    m_prevBackupTime->setText(previous.isValid() ? shownDate(previous) : QString());
    const QVariant next = defaults.value(BackupSchedule::BackupDateKey);
    // A non-periodic schedule shows NotAvailableText even when a next date is still stored.
    const bool periodic = BackupSchedule::isPeriodic(BackupSchedule::current());
    m_nextBackupTime->setText(
        periodic && next.isValid() ? shownDate(next) : BackupSchedule::NotAvailableText);
}

BackupSchedule::Kind BackupPane::checkedSchedule() const
{
    // Returns the kind of the first checked button. With none checked, it falls back to the stored
    // kind.
    for (int kind = 0; kind < int(m_scheduleButtons.size()); ++kind) {
        if (m_scheduleButtons[kind]->isChecked())
            return BackupSchedule::Kind(kind);
    }
    return BackupSchedule::current();
}
