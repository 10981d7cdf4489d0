#include "BackupPane.h"

#include "backup/BackupService.h"
#include "model/MSettings.h"
#include "platform/Clock.h"
#include "platform/UserDefaults.h"
#include "ui/settings/NamedControl.h"
#include "ui/settings/SettingBinding.h"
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
    return QLocale().toString(stored.toDateTime().toLocalTime(), QLocale::ShortFormat);
}

} // namespace

BackupPane::BackupPane(BackupService &backups, QWidget *parent)
    : QWidget(parent)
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
    layout->addWidget(makeSchedule());
    layout->addWidget(makeTargets());
    m_backupnow = named(new QPushButton(tr("&Backup now")), QStringLiteral("backupnow"), tr("Backup now"));
    // Restoring comes with a later change; until then its button is there but cannot be pressed.
    auto *restorenow
        = named(new QPushButton(tr("&Restore now")), QStringLiteral("restorenow"), tr("Restore now"));
    restorenow->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_backupnow);
    buttons->addWidget(restorenow);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
    connect(m_backupnow, &QPushButton::clicked, &backups.runner(), &BackupRunner::takebackupNow);
    connect(&backups.runner(), &BackupRunner::previousBackupDateChanged, this, &BackupPane::showDates);
    connect(&backups.scheduler(), &BackupScheduler::datesChanged, this, &BackupPane::showDates);

    // The picker waits for a click on a periodic schedule.
    m_backupTimePicker->setEnabled(false);
    reloadAllData();
}

QAbstractButton *BackupPane::scheduleButton(BackupSchedule::Kind kind) const
{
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
    m_contentBoxes = { general, shortcuts, storages };
    for (QCheckBox *check : m_contentBoxes)
        layout->addWidget(check);
    return box;
}

void BackupPane::backupPreferenceClicked(int segment)
{
    const bool on = segment == 0;
    for (QCheckBox *check : m_contentBoxes)
        check->setEnabled(on);
    m_backupnow->setEnabled(on);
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
    for (int kind = 0; kind < int(buttons.size()); ++kind) {
        auto *button = named(new QRadioButton(buttons[kind].second), buttons[kind].first,
            withoutMnemonic(buttons[kind].second));
        m_scheduleButtons[kind] = button;
        group->addButton(button, kind);
        layout->addWidget(button);
    }
    connect(group, &QButtonGroup::idClicked, this,
        [this](int kind) { scheduleClicked(BackupSchedule::Kind(kind)); });

    auto *times = new QFormLayout;
    m_backupTimePicker
        = named(new QTimeEdit, QStringLiteral("backupTimePicker"), tr("Time of the scheduled backup"));
    m_backupTimePicker->setTime(QTime(21, 0));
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
    for (int kind = 0; kind < int(buttons.size()); ++kind) {
        auto *button = named(new QRadioButton(buttons[kind].second), buttons[kind].first,
            withoutMnemonic(buttons[kind].second));
        m_targetButtons[kind] = button;
        group->addButton(button, kind);
        layout->addWidget(button);
    }
    connect(
        group, &QButtonGroup::idClicked, this, [this](int kind) { targetClicked(BackupTarget::Kind(kind)); });
    m_googleSignIn = makeSignInRow(QStringLiteral("loginLogoutBtn"), QStringLiteral("loggedInUser"),
        GoogleSignedOutText, tr("Google Drive account"));
    m_dropboxSignIn = makeSignInRow(QStringLiteral("dboxLoginLogoutBtn"), QStringLiteral("dboxLoggedInUser"),
        DropboxSignedOutText, tr("Dropbox account"));
    layout->addWidget(m_googleSignIn);
    layout->addWidget(m_dropboxSignIn);
    return box;
}

// Signing in comes with the cloud targets: until then a row says that no one is signed in.
QWidget *BackupPane::makeSignInRow(
    const QString &buttonName, const QString &labelName, const QString &signedOut, const QString &account)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *button = named(new QPushButton(SignInTitle), buttonName, account + QLatin1Char(' ') + SignInTitle);
    button->setEnabled(false);
    layout->addWidget(button);
    layout->addWidget(named(new QLabel(signedOut), labelName, account));
    layout->addStretch();
    return row;
}

void BackupPane::showSignInRows(std::optional<BackupTarget::Kind> target)
{
    m_googleSignIn->setVisible(target == BackupTarget::GoogleDrive);
    m_dropboxSignIn->setVisible(target == BackupTarget::Dropbox);
}

void BackupPane::scheduleClicked(BackupSchedule::Kind kind)
{
    m_backupnow->setEnabled(kind != BackupSchedule::Off);
    m_backupTimePicker->setEnabled(BackupSchedule::isPeriodic(kind));
    backupSchedule();
}

void BackupPane::targetClicked(BackupTarget::Kind kind)
{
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
    if (next.isValid())
        defaults.setValue(BackupSchedule::BackupDateKey, next);
    else
        defaults.remove(BackupSchedule::BackupDateKey);
    defaults.synchronize();
    showDates();
}

void BackupPane::reloadAllData()
{
    const BackupSchedule::Kind schedule = BackupSchedule::current();
    m_scheduleButtons[schedule]->setChecked(true);
    m_backupnow->setEnabled(schedule != BackupSchedule::Off);
    const auto target = BackupRunner::chosenTarget();
    if (target)
        m_targetButtons[*target]->setChecked(true);
    showSignInRows(target);
    for (auto periodic : { BackupSchedule::Daily, BackupSchedule::Weekly, BackupSchedule::Monthly })
        m_scheduleButtons[periodic]->setEnabled(target != BackupTarget::LocalFolder);
    const QDateTime next = Platform::get<UserDefaults>().value(BackupSchedule::BackupDateKey).toDateTime();
    if (next.isValid()) {
        // Showing the stored time is no change of the schedule.
        const QSignalBlocker quiet(m_backupTimePicker);
        m_backupTimePicker->setTime(next.toLocalTime().time());
    }
    showDates();
}

void BackupPane::showDates()
{
    const UserDefaults &defaults = Platform::get<UserDefaults>();
    const QVariant previous = defaults.value(BackupSchedule::PreviousBackupDateKey);
    m_prevBackupTime->setText(previous.isValid() ? shownDate(previous) : QString());
    const QVariant next = defaults.value(BackupSchedule::BackupDateKey);
    const bool periodic = BackupSchedule::isPeriodic(BackupSchedule::current());
    m_nextBackupTime->setText(
        periodic && next.isValid() ? shownDate(next) : BackupSchedule::NotAvailableText);
}

BackupSchedule::Kind BackupPane::checkedSchedule() const
{
    for (int kind = 0; kind < int(m_scheduleButtons.size()); ++kind) {
        if (m_scheduleButtons[kind]->isChecked())
            return BackupSchedule::Kind(kind);
    }
    return BackupSchedule::current();
}
