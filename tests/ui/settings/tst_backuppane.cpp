#include "AppFakes.h"
#include "BackupChoices.h"
#include "CloudFixture.h"
#include "Controls.h"
#include "StandInDrive.h"
#include "StandInDropbox.h"
#include "StandInICloud.h"
#include "TestMain.h"
#include "backup/BackupService.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeFilePanels.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/settings/BackupPane.h"
#include "ui/settings/ProgressSheet.h"
#include "ui/widgets/SegmentedControl.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

// Lets QTest data columns hold the two enums; addColumn and QFETCH need a registered metatype for
// the type.
Q_DECLARE_METATYPE(BackupSchedule::Kind)
Q_DECLARE_METATYPE(BackupTarget::Kind)

class BackupPaneTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Raw pointers to the fakes, reassigned in every init; this class never deletes them and
    // cleanup does not clear them.
    FakeClock *m_clock = nullptr;
    FakeUserDefaults *m_defaults = nullptr;
    FakeAlerts *m_alerts = nullptr;
    FakeFilePanels *m_panels = nullptr;
    FakeSecretStore *m_keyring = nullptr;
    FakeWorkspace *m_workspace = nullptr;
    // Parent of the progress sheet; it is declared before m_sheet, so it exists when the sheet is
    // built with it and is destroyed after it.
    QWidget m_window;
    // One sheet shared by every BackupService this test object makes, including those from
    // restartBackups.
    ProgressSheet m_sheet { &m_window };
    // Rebuilt by restartBackups; tests that set keyring secrets or availability do so first, so
    // the new service sees them.
    std::unique_ptr<BackupService> m_backups;

    // The backups as a new start makes them: they read the keyring anew.
    void restartBackups() { m_backups = std::make_unique<BackupService>(m_sheet); }

    static QPushButton *button(BackupPane &pane, const char *name)
    {
        return pane.findChild<QPushButton *>(name);
    }
    static QString label(BackupPane &pane, const char *name)
    {
        // Reads a label's text by its object name; the name must exist in the pane.
        return pane.findChild<QLabel *>(name)->text();
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // Every date the tests expect counts from this fixed now, 10:00 on the installed day.
        m_clock = FakeClock::install(QDateTime(QDate(2026, 1, 28), QTime(10, 0)));
        m_defaults = m_fakes->defaults;
        m_alerts = m_fakes->alerts;
        m_panels = m_fakes->panels;
        m_keyring = m_fakes->secrets;
        m_workspace = m_fakes->workspace;
        // The service is built only after the fakes are in place.
        restartBackups();
    }
    void cleanup()
    {
        // Drops the service before the fakes, the reverse of init's order.
        m_backups.reset();
        m_fakes.reset();
    }

    void scheduleButtonsStoreTheNextDate_data()
    {
        QTest::addColumn<BackupSchedule::Kind>("kind");
        QTest::addColumn<QDateTime>("next");
        QTest::addColumn<bool>("backupEnabled");
        // The clock reads 10:00 and the picker is set to 10:30. So Daily expects the same day at
        // 10:30, and Weekly the same time seven days on. Manual and Off expect no date, and only
        // Off disables the backup button.
        QTest::newRow("daily") << BackupSchedule::Daily << QDateTime(QDate(2026, 1, 28), QTime(10, 30))
                               << true;
        QTest::newRow("weekly") << BackupSchedule::Weekly << QDateTime(QDate(2026, 2, 4), QTime(10, 30))
                                << true;
        QTest::newRow("manual") << BackupSchedule::Manual << QDateTime() << true;
        QTest::newRow("off") << BackupSchedule::Off << QDateTime() << false;
    }

    void scheduleButtonsStoreTheNextDate()
    {
        QFETCH(BackupSchedule::Kind, kind);
        QFETCH(QDateTime, next);
        QFETCH(bool, backupEnabled);
        // An old stored date that each row must replace, so the rows with no date are seen to
        // remove or blank it.
        m_defaults->setValue(BackupSchedule::BackupDateKey, QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
        BackupChoices::chooseTarget(BackupTarget::Dropbox);
        BackupPane pane(*m_backups);
        // Set before the click, so the stored date takes its time of day from the picker.
        pane.findChild<QTimeEdit *>("backupTimePicker")->setTime(QTime(10, 30));
        pane.scheduleButton(kind)->click();

        QCOMPARE(BackupSchedule::current(), kind);
        QCOMPARE(m_defaults->value(BackupSchedule::BackupDateKey).toDateTime(), next);
        // The label reads NA exactly when no next date is stored, and the picker is enabled only
        // when there is one.
        QCOMPARE(pane.findChild<QLabel *>("nextBackupTime")->text() == "NA", !next.isValid());
        QCOMPARE(pane.findChild<QTimeEdit *>("backupTimePicker")->isEnabled(), next.isValid());
        QCOMPARE(pane.findChild<QPushButton *>("backupnow")->isEnabled(), backupEnabled);
    }

    // The switch starts on, as the contents and the button do, and is never stored.
    void onOffSwitchGovernsContentsAndButton()
    {
        BackupChoices::chooseSchedule(BackupSchedule::Manual);
        BackupPane pane(*m_backups);
        const QList<QCheckBox *> boxes = pane.findChildren<QCheckBox *>();
        // Three content boxes, each of which must follow the switch together with the button.
        QCOMPARE(boxes.size(), 3);
        const auto allEnabled = [&](bool enabled) {
            return pane.findChild<QPushButton *>("backupnow")->isEnabled() == enabled
                && std::all_of(
                    boxes.begin(), boxes.end(), [&](QCheckBox *box) { return box->isEnabled() == enabled; });
        };
        // Segment 0 is on and segment 1 is off; the switch starts on.
        QCOMPARE(pane.findChild<SegmentedControl *>("backupIsActiveControl")->selectedSegment(), 0);
        QVERIFY(allEnabled(true));
        QTest::mouseClick(
            pane.findChild<SegmentedControl *>("backupIsActiveControl")->segment(1), Qt::LeftButton);
        QVERIFY(allEnabled(false));
        QTest::mouseClick(
            pane.findChild<SegmentedControl *>("backupIsActiveControl")->segment(0), Qt::LeftButton);
        QVERIFY(allEnabled(true));
        QVERIFY(IOSMenuSettingsHolder::commonHolder().isBackupActive());
    }

    void storedScheduleIsShownWithoutBeingCountedAgain()
    {
        // A Weekly date already stored must be shown as it is, not recomputed from the clock's
        // now.
        BackupChoices::chooseSchedule(BackupSchedule::Weekly);
        const QDateTime stored(QDate(2026, 2, 2), QTime(21, 15));
        m_defaults->setValue(BackupSchedule::BackupDateKey, stored);
        BackupPane pane(*m_backups);
        QVERIFY(pane.scheduleButton(BackupSchedule::Weekly)->isChecked());
        // The picker takes its time from the stored date, 21:15. Yet it is expected disabled here,
        // unlike after clicking Weekly in scheduleButtonsStoreTheNextDate.
        QCOMPARE(pane.findChild<QTimeEdit *>("backupTimePicker")->time(), QTime(21, 15));
        QVERIFY(!pane.findChild<QTimeEdit *>("backupTimePicker")->isEnabled());
        // Building the pane leaves the stored date untouched.
        QCOMPARE(m_defaults->value(BackupSchedule::BackupDateKey).toDateTime(), stored);
        QVERIFY(pane.findChild<QLabel *>("nextBackupTime")->text() != "NA");
    }

    void localFolderDisablesPeriodicSchedulesButKeepsTheChoice()
    {
        BackupChoices::chooseTarget(BackupTarget::Dropbox);
        BackupPane pane(*m_backups);
        // Weekly is chosen first, so the local folder has a periodic choice to disable.
        pane.scheduleButton(BackupSchedule::Weekly)->click();
        pane.targetButton(BackupTarget::LocalFolder)->click();
        // Choosing the folder switches the stored target flags: local on, Dropbox off.
        QVERIFY(MSettings::instance().blocalBack());
        QVERIFY(!MSettings::instance().bdropboxBack());
        // Weekly is greyed out yet stays checked and stays the current schedule; Manual remains
        // choosable.
        QVERIFY(!pane.scheduleButton(BackupSchedule::Weekly)->isEnabled());
        QVERIFY(pane.scheduleButton(BackupSchedule::Weekly)->isChecked());
        QVERIFY(pane.scheduleButton(BackupSchedule::Manual)->isEnabled());
        QCOMPARE(BackupSchedule::current(), BackupSchedule::Weekly);
    }

    // Tab stops at one button of the schedule and the arrows choose among them. The button Tab stopped at
    // last may be one a local folder then disables: Tab must still find the schedule, and the arrows every
    // button that can be chosen.
    void keyboardReachesTheScheduleAfterALocalFolderDisabledItsTabStop_data()
    {
        // Each row picks the stored schedule, the schedule button that last had focus before the
        // target changed, and the Tab direction. Daily is the button the local folder disables.
        QTest::addColumn<BackupSchedule::Kind>("chosen");
        QTest::addColumn<QString>("lastFocused");
        QTest::addColumn<Qt::Key>("tab");
        QTest::newRow("daily had the keyboard, forwards")
            << BackupSchedule::Manual << "dayRadioBtn" << Qt::Key_Tab;
        QTest::newRow("daily had the keyboard, backwards")
            << BackupSchedule::Manual << "dayRadioBtn" << Qt::Key_Backtab;
        QTest::newRow("daily chosen and had the keyboard")
            << BackupSchedule::Daily << "dayRadioBtn" << Qt::Key_Tab;
        QTest::newRow("manual had the keyboard") << BackupSchedule::Manual << "manualRadioBtn" << Qt::Key_Tab;
    }

    void keyboardReachesTheScheduleAfterALocalFolderDisabledItsTabStop()
    {
        QFETCH(BackupSchedule::Kind, chosen);
        QFETCH(QString, lastFocused);
        QFETCH(Qt::Key, tab);
        BackupChoices::chooseSchedule(chosen);
        BackupChoices::chooseTarget(BackupTarget::Dropbox);
        BackupPane pane(*m_backups);
        pane.show();
        QVERIFY(QTest::qWaitForWindowActive(&pane));
        // Gives this button focus, so it is the one Tab last stopped at in the schedule before
        // focus moves to the target.
        Controls::named<QRadioButton>(&pane, lastFocused)->setFocus(Qt::TabFocusReason);
        auto *local = Controls::named<QRadioButton>(&pane, "localFolderRadioBtn");
        local->setFocus(Qt::TabFocusReason);
        // Space on the focused target button chooses the local folder, which must disable Daily.
        QTest::keyClick(local, Qt::Key_Space);
        QVERIFY(local->isChecked());
        QVERIFY(!Controls::named<QRadioButton>(&pane, "dayRadioBtn")->isEnabled());

        // Round the pane once, from the target back to it.
        QRadioButton *scheduleStop = nullptr;
        // At most 60 presses bound the walk. It ends on returning to the local button, or at the
        // first radio button under a different parent from the target buttons, taken as the
        // schedule's stop.
        for (int step = 0; step < 60 && !scheduleStop; ++step) {
            QTest::keyClick(QApplication::focusWidget(), tab);
            auto *radio = qobject_cast<QRadioButton *>(QApplication::focusWidget());
            if (radio == local)
                break;
            if (radio && radio->parentWidget() != local->parentWidget())
                scheduleStop = radio;
        }
        QVERIFY2(scheduleStop, "Tab passed no button of the schedule");
        // The stop Tab lands on must be one that can be chosen, not the disabled Daily.
        QVERIFY(scheduleStop->isEnabled());

        // Off and Manual must both be reachable by arrows: Up is pressed toward the first and Down
        // toward the second, at most four presses each, and Space then chooses it.
        const QStringList choosable = { "offRadioBtn", "manualRadioBtn" };
        for (const QString &name : choosable) {
            auto *button = Controls::named<QRadioButton>(&pane, name);
            for (int step = 0; step < 4 && !button->hasFocus(); ++step)
                QTest::keyClick(
                    QApplication::focusWidget(), name == choosable.first() ? Qt::Key_Up : Qt::Key_Down);
            QVERIFY2(button->hasFocus(), qPrintable(name));
            QTest::keyClick(button, Qt::Key_Space);
            QVERIFY2(button->isChecked(), qPrintable(name));
        }
        // Manual is chosen last, so it is the stored schedule at the end.
        QCOMPARE(BackupSchedule::current(), BackupSchedule::Manual);
    }

    void contentBoxesSave()
    {
        // No items chosen, so one box's click can be checked on its own.
        BackupChoices::chooseItems({});
        BackupPane pane(*m_backups);
        pane.findChild<QCheckBox *>("shortcutBack")->click();
        // Only the clicked item is stored; the general item stays off.
        QVERIFY(MSettings::instance().bshortcutBack());
        QVERIFY(!MSettings::instance().bgeneralBack());
    }

    void backupNowCopiesIntoTheChosenFolder()
    {
        BackupChoices::chooseSchedule(BackupSchedule::Manual);
        BackupChoices::chooseTarget(BackupTarget::LocalFolder);
        BackupChoices::chooseItems({ BackupItem::Storages });
        // A folder inside the storages, so the copy has something to carry.
        QDir().mkpath(StorageRegistry::storagesPath() + "/History");
        QTemporaryDir chosen;
        BackupPane pane(*m_backups);
        QTest::mouseClick(pane.findChild<QPushButton *>("backupnow"), Qt::LeftButton);
        // The click opens a folder panel. Answering it with the temporary folder starts the copy,
        // which finishes after this returns, hence the QTRY wait for the alert.
        QVERIFY(m_panels->answer(chosen.path()));
        QTRY_COMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().text, "Finished backup locally");
        QCOMPARE(m_alerts->shown().first().sign, Alert::Sign::Information);
        // The storages are copied under a Storages folder inside the chosen one.
        QVERIFY(QFileInfo(chosen.filePath("Storages/History")).isDir());
        // The previous-backup label shows the fixed clock's now in the locale's short format.
        QCOMPARE(label(pane, "prevBackupTime"), QLocale().toString(m_clock->now(), QLocale::ShortFormat));
    }

    // The switch turned on enables the button whatever the schedule: with the schedule Off a click says why
    // nothing is backed up.
    void backupNowWithTheScheduleOffSaysWhy()
    {
        BackupChoices::chooseSchedule(BackupSchedule::Off);
        BackupPane pane(*m_backups);
        // Clicking segment 0 turns the switch on, so the button is enabled even with the schedule
        // Off.
        QTest::mouseClick(
            pane.findChild<SegmentedControl *>("backupIsActiveControl")->segment(0), Qt::LeftButton);
        QTest::mouseClick(button(pane, "backupnow"), Qt::LeftButton);
        // The click shows exactly one alert carrying ScheduleOffText and opens no folder panel.
        QCOMPARE(m_alerts->titlesAndTexts(), QStringList("Alert: " + BackupRunner::ScheduleOffText));
        QVERIFY(m_panels->shown().isEmpty());
    }

    void everyControlIsNamed()
    {
        BackupPane pane(*m_backups);
        const QList<QWidget *> controls = pane.findChildren<QWidget *>();
        for (QWidget *control : controls) {
            // Only buttons and time editors are checked; labels and containers are skipped.
            if (!qobject_cast<QAbstractButton *>(control) && !qobject_cast<QTimeEdit *>(control))
                continue;
            // Each must carry an object name and an accessible name; the failure message names the
            // class or the object.
            QVERIFY2(!control->objectName().isEmpty(), control->metaObject()->className());
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
        }
        // The ampersands set keyboard mnemonics; Restore now is expected disabled.
        QCOMPARE(pane.findChild<QPushButton *>("backupnow")->text(), "&Backup now");
        QCOMPARE(pane.findChild<QPushButton *>("restorenow")->text(), "&Restore now");
        QVERIFY(!pane.findChild<QPushButton *>("restorenow")->isEnabled());
    }

    void signInRowsShowTheChosenCloudSignedOut_data()
    {
        QTest::addColumn<BackupTarget::Kind>("target");
        QTest::addColumn<bool>("google");
        QTest::addColumn<bool>("dropbox");
        // Columns say which sign-in row is visible: Google's only for Google Drive, Dropbox's only
        // for Dropbox.
        QTest::newRow("local folder") << BackupTarget::LocalFolder << false << false;
        QTest::newRow("iCloud") << BackupTarget::ICloud << false << false;
        QTest::newRow("Dropbox") << BackupTarget::Dropbox << false << true;
        QTest::newRow("Google Drive") << BackupTarget::GoogleDrive << true << false;
    }

    void signInRowsShowTheChosenCloudSignedOut()
    {
        QFETCH(BackupTarget::Kind, target);
        BackupChoices::chooseTarget(BackupTarget::GoogleDrive);
        BackupPane pane(*m_backups);
        // Shown so that isVisible reflects the rows; in a pane never shown, every row would report
        // invisible.
        pane.show();
        pane.targetButton(target)->click();
        auto *googleUser = pane.findChild<QLabel *>("loggedInUser");
        auto *dropboxUser = pane.findChild<QLabel *>("dboxLoggedInUser");
        // QTEST compares against the data column of that name.
        QTEST(googleUser->isVisible(), "google");
        QTEST(dropboxUser->isVisible(), "dropbox");
        // Both rows carry the signed-out text even when hidden.
        QCOMPARE(googleUser->text(), "Please login to google");
        QCOMPARE(dropboxUser->text(), "Please login to dropbox");
        QCOMPARE(pane.findChild<QPushButton *>("loginLogoutBtn")->text(), "Logi&n");
        QCOMPARE(pane.findChild<QPushButton *>("dboxLoginLogoutBtn")->text(), "Logi&n");

        // The stored choice shows its row in a pane made afresh.
        BackupPane again(*m_backups);
        again.show();
        QTEST(again.findChild<QLabel *>("loggedInUser")->isVisible(), "google");
        QTEST(again.findChild<QLabel *>("dboxLoggedInUser")->isVisible(), "dropbox");
    }

    void storedSignInsShowTheirAccountsOnceTheKeyringHasAnswered()
    {
        StandInDropbox dropbox;
        dropbox.writeServicesIni();
        // Both sign-ins go into the keyring before restartBackups, so the new service reads them
        // at start.
        m_keyring->setSecret(
            "Tallowfen Google Drive", OAuthTokens { "a", "r", {}, "me@example.org" }.toJson());
        m_keyring->setSecret("Tallowfen Dropbox", OAuthTokens { "a", "r", {}, {} }.toJson());
        // The stored Dropbox access token is set up to be refused.
        dropbox.oauth().expireAccessTokens();
        restartBackups();
        BackupPane pane(*m_backups);
        // Right after building, Google still shows the signed-out text; the account appears only
        // once the keyring read has finished.
        QCOMPARE(label(pane, "loggedInUser"), "Please login to google");
        QTRY_COMPARE(label(pane, "loggedInUser"), "me@example.org");
        // Both buttons offer sign-out once the keyring has answered.
        QCOMPARE(button(pane, "loginLogoutBtn")->text(), "Logou&t");
        QCOMPARE(button(pane, "dboxLoginLogoutBtn")->text(), "Logou&t");
        // The stored access token is refused and cannot be refreshed: the account is not shown.
        QTest::ignoreMessage(QtWarningMsg, "The sign-in of Tallowfen Dropbox was refused; signing out");
        // The warning registered just above must be logged during this wait, as Dropbox signs out.
        QTRY_COMPARE(label(pane, "dboxLoggedInUser"), "Please login to dropbox");
        QCOMPARE(button(pane, "dboxLoginLogoutBtn")->text(), "Logi&n");
    }

    void googleSignsInBehindTheSheetAndOut()
    {
        BackupChoices::chooseTarget(BackupTarget::GoogleDrive);
        StandInDrive drive;
        drive.writeServicesIni();
        BackupPane pane(*m_backups);
        // Waits until the service has read the stored Google sign-in before clicking.
        QTRY_VERIFY(m_keyring->calls().contains("read Tallowfen Google Drive"));
        QTest::mouseClick(button(pane, "loginLogoutBtn"), Qt::LeftButton);
        // The coordinator stays busy while the sign-in waits for the browser.
        QVERIFY(m_backups->coordinator().isBusy());
        // Completes the browser step through the workspace fake; it must report success.
        QVERIFY(CloudFixture::approveInBrowser(*m_workspace));
        QTRY_COMPARE(label(pane, "loggedInUser"), StandInDrive::Email);
        QCOMPARE(button(pane, "loginLogoutBtn")->text(), "Logou&t");
        QVERIFY(!m_backups->coordinator().isBusy());
        // A successful sign-in shows no alert.
        QVERIFY(m_alerts->shown().isEmpty());

        QTest::mouseClick(button(pane, "loginLogoutBtn"), Qt::LeftButton);
        QTRY_COMPARE(label(pane, "loggedInUser"), "Please login to google");
        QCOMPARE(button(pane, "loginLogoutBtn")->text(), "Logi&n");
        // Signing out also removes the stored sign-in from the keyring.
        QVERIFY(!m_keyring->contains("Tallowfen Google Drive"));
    }

    void aFailedGoogleSignInIsShown_data()
    {
        QTest::addColumn<bool>("keyring");
        QTest::addColumn<QString>("text");
        // With a keyring, the browser refuses consent and the refusal text is alerted. With no
        // keyring, consent is given, and SecretStore::NoKeyringText is alerted.
        QTest::newRow("refused") << true << "The sign-in was refused in the browser (access_denied).";
        QTest::newRow("no keyring") << false << SecretStore::NoKeyringText;
    }

    void aFailedGoogleSignInIsShown()
    {
        QFETCH(bool, keyring);
        QFETCH(QString, text);
        BackupChoices::chooseTarget(BackupTarget::GoogleDrive);
        StandInDrive drive;
        drive.writeServicesIni();
        drive.oauth().setConsent(!keyring);
        m_keyring->setAvailable(keyring);
        // Each expected warning must be registered before it is logged. That means the refusal
        // during sign-in, or, without a keyring, one read failure per cloud when restartBackups
        // builds the new service.
        if (keyring)
            QTest::ignoreMessage(QtWarningMsg, qPrintable("Error = " + text));
        else
            for (const char *item : { "Google Drive", "Dropbox", "iCloud" })
                QTest::ignoreMessage(QtWarningMsg,
                    qPrintable(
                        QStringLiteral("The sign-in of Tallowfen %1 could not be read from the keyring")
                            .arg(item)));
        restartBackups();
        BackupPane pane(*m_backups);
        QTest::mouseClick(button(pane, "loginLogoutBtn"), Qt::LeftButton);
        QVERIFY(CloudFixture::approveInBrowser(*m_workspace));
        QTRY_COMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().title, "Error");
        QCOMPARE(m_alerts->shown().first().text, text);
        // A failed sign-in leaves the row signed out and nothing in the keyring.
        QCOMPARE(label(pane, "loggedInUser"), "Please login to google");
        QVERIFY(!m_keyring->contains("Tallowfen Google Drive"));
    }

    void dropboxLinksShowsTheAccountAndUnlinks()
    {
        BackupChoices::chooseTarget(BackupTarget::Dropbox);
        StandInDropbox dropbox;
        dropbox.writeServicesIni();
        BackupPane pane(*m_backups);
        // Waits until the service has read the stored Dropbox sign-in before the click.
        QTRY_VERIFY(m_keyring->calls().contains("read Tallowfen Dropbox"));
        QTest::mouseClick(button(pane, "dboxLoginLogoutBtn"), Qt::LeftButton);
        QVERIFY(CloudFixture::approveInBrowser(*m_workspace));
        QTRY_COMPARE(label(pane, "dboxLoggedInUser"), StandInDropbox::Email);
        QCOMPARE(button(pane, "dboxLoginLogoutBtn")->text(), "Logou&t");

        // Drawing the row again and again asks for the account once within a few seconds.
        const qsizetype asked = dropbox.server().requestsTo("/2/users/get_current_account").size();
        // Five redraws in a row must add no account request to the count taken after sign-in; the
        // 50 ms wait lets any stray request arrive.
        for (int i = 0; i < 5; ++i)
            pane.updateDropBoxStatus();
        QTest::qWait(50);
        QCOMPARE(dropbox.server().requestsTo("/2/users/get_current_account").size(), asked);

        // Clicking again unlinks and returns the row to signed out.
        QTest::mouseClick(button(pane, "dboxLoginLogoutBtn"), Qt::LeftButton);
        QTRY_COMPARE(label(pane, "dboxLoggedInUser"), "Please login to dropbox");
        QCOMPARE(button(pane, "dboxLoginLogoutBtn")->text(), "Logi&n");
    }

    void icloudSignsInThroughTheBrowserAndOut()
    {
        StandInICloud icloud;
        icloud.writeServicesIni();
        BackupChoices::chooseTarget(BackupTarget::ICloud);
        BackupPane pane(*m_backups);
        QPushButton *signIn = button(pane, "icloudLoginLogoutBtn");
        // With iCloud chosen, only its sign-in button is visible, not Dropbox's; isVisibleTo
        // answers before the pane is shown.
        QVERIFY(signIn->isVisibleTo(&pane) && !button(pane, "dboxLoginLogoutBtn")->isVisibleTo(&pane));
        QCOMPARE(signIn->text(), "Sig&n in to iCloud");
        QCOMPARE(signIn->accessibleName(), "iCloud account sign-in");
        QCOMPARE(pane.findChild<QLabel *>("icloudStatus")->accessibleName(), "iCloud account");
        QTest::mouseClick(signIn, Qt::LeftButton);
        QVERIFY(CloudFixture::approveInBrowser(*m_workspace));
        QCOMPARE(m_workspace->openedUrls().last().path(), "/signin");
        QTRY_COMPARE(label(pane, "icloudStatus"), "Signed in to iCloud");
        QCOMPARE(signIn->text(), "Sign ou&t of iCloud");
        QCOMPARE(m_keyring->secret("Tallowfen iCloud"), StandInICloud::Token);
        QTest::mouseClick(signIn, Qt::LeftButton);
        QTRY_COMPARE(label(pane, "icloudStatus"), "Not signed in to iCloud");
        QVERIFY(!m_keyring->contains("Tallowfen iCloud"));
    }

    void aFailingAccountRequestEmptiesTheLabel()
    {
        StandInDropbox dropbox;
        dropbox.writeServicesIni();
        // The account request fails, yet the link itself succeeds.
        dropbox.setAccountFails(true);
        BackupChoices::chooseTarget(BackupTarget::Dropbox);
        BackupPane pane(*m_backups);
        QTest::mouseClick(button(pane, "dboxLoginLogoutBtn"), Qt::LeftButton);
        QVERIFY(CloudFixture::approveInBrowser(*m_workspace));
        QTRY_COMPARE(button(pane, "dboxLoginLogoutBtn")->text(), "Logou&t");
        // Waits for the account request, then gives its failure 50 ms to reach the label. The
        // label must end empty, not with the signed-out text.
        QTRY_VERIFY(!dropbox.server().requestsTo("/2/users/get_current_account").isEmpty());
        QTest::qWait(50);
        QCOMPARE(label(pane, "dboxLoggedInUser"), QString());
    }

    void backupNowSendsToGoogleDrive()
    {
        CloudFixture::freshLiveItems();
        BackupChoices::chooseSchedule(BackupSchedule::Manual);
        BackupChoices::chooseTarget(BackupTarget::GoogleDrive);
        BackupChoices::chooseItems({ BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages });
        StandInDrive drive;
        drive.writeServicesIni();
        BackupPane pane(*m_backups);
        QTest::mouseClick(button(pane, "loginLogoutBtn"), Qt::LeftButton);
        QVERIFY(CloudFixture::approveInBrowser(*m_workspace));
        QTRY_COMPARE(button(pane, "loginLogoutBtn")->text(), "Logou&t");
        QTest::mouseClick(button(pane, "backupnow"), Qt::LeftButton);
        QTRY_COMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().text, "Finished backup to Google Drive");
        QCOMPARE(drive.files().size(), 4);
        // The previous-backup label is filled in once the upload finishes.
        QVERIFY(!label(pane, "prevBackupTime").isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(BackupPaneTest)
#include "tst_backuppane.moc"
