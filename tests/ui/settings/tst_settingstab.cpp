/*
 * Tests the settings tab. Its list of pane rows shows one pane at a time, and panes are built when
 * first shown and refreshed on reload. The General pane's boxes and buttons store settings, change
 * the login entry or open pages, and the rows follow the palette and the keyboard. Most tests
 * build a SettingsTabController alone on a fake engine with fake platform services, including a
 * fake login-item store installed in init. The later tests build a full main controller on a real
 * Engine to check tab-opening notices, the emoji notice, and the status menu's On/Off and
 * Preferences entries.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "FakeEngine.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/EventTap.h"
#include "engine/Paster.h"
#include "engine/ReplaceThrade.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeCharacterPalette.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakeLoginItems.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/settings/ClipsPane.h"
#include "ui/settings/GeneralPane.h"
#include "ui/settings/SettingsTabController.h"
#include "ui/shell/MKMainController.h"
#include "ui/statusitem/StatusItemControl.h"
#include "ui/widgets/ManualLinks.h"

#include <QCheckBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>

using Pane = SettingsTabController::PaneType;
using Getter = bool (MSettings::*)() const;
// Lets a pointer to an MSettings bool getter travel through a test data column.
Q_DECLARE_METATYPE(Getter)

class SettingsTabTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<FakeEngine> m_engine;
    std::unique_ptr<WindowBackups> m_backups;
    // Installed in init; tests set and read the desktop's login entry through it.
    FakeLoginItems *m_loginItems = nullptr;

    // The panes of the tab that are shown.
    static QList<QWidget *> shownPanes(const SettingsTabController &tab)
    {
        QList<QWidget *> shown;
        for (int row = 0; row < SettingsTabController::PaneCount; ++row) {
            // Every row must yield a widget, either a placeholder or a built pane, because each
            // one is dereferenced. Visibility is judged relative to the tab.
            QWidget *pane = tab.pane(Pane(row));
            if (pane->isVisibleTo(&tab))
                shown << pane;
        }
        return shown;
    }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_loginItems = FakeLoginItems::install();
        m_engine = std::make_unique<FakeEngine>();
        m_backups = std::make_unique<WindowBackups>();
    }

    void cleanup()
    {
        m_backups.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    void eachRowShowsItsPaneAlone_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("title");
        for (int row = 0; row < SettingsTabController::PaneCount; ++row)
            QTest::addRow("%d", row) << row << SettingsTabController::PaneTitles[row];
    }

    void eachRowShowsItsPaneAlone()
    {
        QFETCH(int, row);
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show();
        // QTEST compares the item's text against the row's title column.
        QTEST(tab.findChild<QListWidget *>("tableView")->item(row)->text(), "title");
        tab.findChild<QListWidget *>("tableView")->setCurrentRow(row);
        // After a row is selected, exactly one pane is visible: the one for that row.
        QCOMPARE(shownPanes(tab), QList<QWidget *> { tab.pane(Pane(row)) });
    }

    void rowsOutsideTheListHideEveryPane_data()
    {
        QTest::addColumn<int>("row");
        // -1 and PaneCount both lie outside the rows, and either must hide every pane.
        QTest::newRow("no selection") << -1;
        QTest::newRow("one past the last") << SettingsTabController::PaneCount;
    }

    void rowsOutsideTheListHideEveryPane()
    {
        QFETCH(int, row);
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show();
        tab.showSettingsWithType(row);
        QVERIFY(shownPanes(tab).isEmpty());
        // A valid row afterwards still shows its pane, so the out-of-range call left the tab
        // usable.
        tab.showSettingsWithType(int(Pane::Backup));
        QCOMPARE(shownPanes(tab), QList<QWidget *> { tab.pane(Pane::Backup) });
    }

    void clearingTheSelectionHidesEveryPane()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show();
        tab.findChild<QListWidget *>("tableView")->setCurrentRow(int(Pane::Sound));
        // Clearing the selection after Sound was picked must hide Sound's pane as well.
        tab.findChild<QListWidget *>("tableView")->clearSelection();
        QVERIFY(shownPanes(tab).isEmpty());
    }

    void theGeneralPaneIsShownAfterTheWakeUp()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show();
        // With no row picked, showing the tab puts General on screen, and its version label reads
        // Version followed by the application's version.
        QCOMPARE(shownPanes(tab), QList<QWidget *> { tab.pane(Pane::General) });
        QCOMPARE(tab.findChild<QLabel *>("txtVersion")->text(),
            "Version " + QCoreApplication::applicationVersion());
    }

    // Another pane put into a row replaces its placeholder and is refreshed with the others.
    void aPanePutIntoItsRowIsShownAndReloaded()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show();
        tab.showSettingsWithType(int(Pane::Sound));
        auto *sound = new QWidget;
        int reloads = 0;
        tab.setPane(Pane::Sound, sound, [&reloads] { ++reloads; });
        QCOMPARE(tab.pane(Pane::Sound), sound);
        QCOMPARE(shownPanes(tab), QList<QWidget *> { sound });
        // One reload comes from reloadAllData and one from the engine's reload notice, giving 2,
        // so the new pane is reached by both paths.
        tab.reloadAllData();
        NotificationCenter::defaultCenter().post(Engine::ReloadAllDataNotification);
        QCOMPARE(reloads, 2);
    }

    // A pane is built when its row is first shown and then shows the settings as they are; the clip
    // size check's unit, chosen without the Clips pane, is there from the start.
    void aPaneIsBuiltWhenItsRowIsFirstShown()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        QCOMPARE(MSettings::instance().clipsBytes(), ClipsPane::Units.at(ClipsPane::StartUnit));
        // Before the tab is shown, the General pane's box does not exist yet.
        QCOMPARE(tab.findChild<QCheckBox *>("switchShowMainatLaunchBtn"), nullptr);
        const bool hidden = !MSettings::instance().isShowatStart();
        // The setting is flipped and reloaded while the pane is unbuilt, so the box built on show
        // must read the flipped value.
        MSettings::instance().setIsShowatStart(hidden);
        tab.reloadAllData();
        tab.show();
        QCOMPARE(Controls::named<QCheckBox>(&tab, "switchShowMainatLaunchBtn")->isChecked(), hidden);
        QCOMPARE(shownPanes(tab), QList<QWidget *> { tab.pane(Pane::General) });
    }

    void generalBoxesSaveAtOnce_data()
    {
        QTest::addColumn<QString>("box");
        // The getter column holds a member function pointer, which is called on the settings
        // instance to read the value.
        QTest::addColumn<Getter>("getter");
        QTest::addColumn<QString>("key");
        QTest::newRow("space after expansion")
            << "switchSpaceAfterExpansionBtn" << &MSettings::isInsertSpace << "InsertSpace";
        QTest::newRow("hide main window")
            << "switchShowMainatLaunchBtn" << &MSettings::isShowatStart << "ShowatStart";
        QTest::newRow("hide manual") << "switchFirstLaunchSettingBtn" << &MSettings::isFirstLaunch
                                     << "FirstLaunch";
    }

    void generalBoxesSaveAtOnce()
    {
        QFETCH(QString, box);
        QFETCH(Getter, getter);
        QFETCH(QString, key);
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show(); // the General pane is built when it is first shown
        auto *check = tab.findChild<QCheckBox *>(box);
        const bool before = (MSettings::instance().*getter)();
        QCOMPARE(check->isChecked(), before);
        // Each space press flips the setting and its store key at once, and the second press
        // restores the original. For example, starting from false the store reads true and then
        // false.
        QTest::keyClick(check, Qt::Key_Space);
        QCOMPARE((MSettings::instance().*getter)(), !before);
        QCOMPARE(m_fakes->store->value(key), QVariant(!before));
        QTest::keyClick(check, Qt::Key_Space);
        QCOMPARE(m_fakes->store->value(key), QVariant(before));
    }

    void loginBoxFollowsTheDesktop()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show(); // the General pane is built when it is first shown
        auto *box = tab.findChild<QCheckBox *>("switchLABtn");
        QCOMPARE(box->text(), "Start Tallowfen at Login");
        QVERIFY(!box->isChecked());
        // Starting with no login entry, a space press creates one and the box follows.
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(m_loginItems->isLoginItem());
        QVERIFY(box->isChecked());

        // Removed outside the program: the box shows it again when the tab is refreshed.
        QVERIFY(m_loginItems->setLoginItem(false).ok());
        tab.reloadAllData();
        QVERIFY(!box->isChecked());

        // A click turns the entry round from what the desktop holds, whatever the box shows.
        QVERIFY(m_loginItems->setLoginItem(true).ok());
        QTest::keyClick(box, Qt::Key_Space);
        QVERIFY(!m_loginItems->isLoginItem());
        QVERIFY(!box->isChecked());
        // Neither change raised an alert.
        QVERIFY(m_fakes->alerts->shown().isEmpty());
    }

    void aRefusedLoginChangeSaysWhyAndShowsTheRealState()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show(); // the General pane is built when it is first shown
        // The fake login store is told to fail with this message, which must be logged as a
        // warning and shown in one alert.
        m_loginItems->setFailure("The autostart folder is read-only");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("The autostart folder is read-only"));
        auto *box = tab.findChild<QCheckBox *>("switchLABtn");
        QTest::keyClick(box, Qt::Key_Space);
        // The box stays off after the failed click.
        QVERIFY(!box->isChecked());
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().first().text, "The autostart folder is read-only");
    }

    void generalButtonsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QList<QUrl>>("pages");
        QTest::newRow("updates") << "checkForUpdates" << QList<QUrl> { GeneralPane::DownloadPage };
        // The rate button opens every page in RatePages, in order; QTEST compares the whole list
        // of opened URLs.
        QTest::newRow("rate") << "rateApplication"
                              << QList<QUrl>(GeneralPane::RatePages.begin(), GeneralPane::RatePages.end());
        // Help opens the manual URL for an empty topic.
        QTest::newRow("help") << "openHelp" << QList<QUrl> { ManualLinks::manualUrl(QString()) };
    }

    void generalButtonsOpenTheirPages()
    {
        QFETCH(QString, button);
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show(); // the General pane is built when it is first shown
        QTest::mouseClick(tab.findChild<QPushButton *>(button), Qt::LeftButton);
        QTEST(m_fakes->workspace->openedUrls(), "pages");
    }

    void rowTitlesFollowTheAppearance()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        // Row titles take their colour from the palette's window text: white under a dark palette
        // and black after switching to a light one. This is checked on the first row and on the
        // Backup row.
        QPalette dark = tab.palette();
        dark.setColor(QPalette::Window, Qt::black);
        dark.setColor(QPalette::WindowText, Qt::white);
        tab.setPalette(dark);
        QCOMPARE(tab.findChild<QListWidget *>("tableView")->item(0)->foreground().color(), QColor(Qt::white));
        QPalette light = dark;
        light.setColor(QPalette::Window, Qt::white);
        light.setColor(QPalette::WindowText, Qt::black);
        tab.setPalette(light);
        QCOMPARE(tab.findChild<QListWidget *>("tableView")->item(int(Pane::Backup))->foreground().color(),
            QColor(Qt::black));
    }

    void typingARowsStartSelectsItAndTabEntersItsPane()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show();
        // The window must be active for the list to hold focus and receive the typed keys.
        QVERIFY(QTest::qWaitForWindowActive(&tab));
        QCOMPARE(QApplication::focusWidget(), tab.findChild<QListWidget *>("tableView"));
        // Typing the start of a row selects the first row it matches, so adv picks Advanced.
        QTest::keyClicks(tab.findChild<QListWidget *>("tableView"), "adv");
        QCOMPARE(tab.findChild<QListWidget *>("tableView")->currentRow(), int(Pane::Advanced));
        // Waiting past the keyboard input interval ends the search, so Ge starts a new one rather
        // than extending adv.
        QTest::qWait(QApplication::keyboardInputInterval() + 50);
        QTest::keyClicks(tab.findChild<QListWidget *>("tableView"), "Ge");
        QCOMPARE(shownPanes(tab), QList<QWidget *> { tab.pane(Pane::General) });
        // Tab leaves the list for the shown pane's first control, which on General is the login
        // box.
        QTest::keyClick(tab.findChild<QListWidget *>("tableView"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), tab.findChild<QCheckBox *>("switchLABtn"));
    }

    // Every control the keyboard reaches tells a screen reader what it is.
    void everyControlIsNamed()
    {
        SettingsTabController tab(m_engine->engine, m_backups->service);
        tab.show();
        // Each pane is built when its row is first shown.
        for (int row = 0; row < SettingsTabController::PaneCount; ++row)
            tab.showSettingsWithType(row);
        const QList<QWidget *> widgets = tab.findChildren<QWidget *>();
        for (QWidget *widget : widgets) {
            // Qt's own inner parts (a time editor's line edit) speak for their control.
            if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().startsWith("qt_"))
                QVERIFY2(!widget->accessibleName().isEmpty(), widget->metaObject()->className());
        }
    }

    void openTabNotificationsShowTheirTab_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::addColumn<int>("tab");
        QTest::newRow("shortcuts") << MSettings::OpenShortcutTabNotification
                                   << int(MKMainController::ShortcutsTab);
        QTest::newRow("clips") << MSettings::OpenClipTabNotification << int(MKMainController::ClipsTab);
        QTest::newRow("notes") << MSettings::OpenNoteTabNotification << int(MKMainController::NotesTab);
        QTest::newRow("scripts") << MSettings::OpenScriptTabNotification << int(MKMainController::ScriptsTab);
        QTest::newRow("reminders") << MSettings::OpenReminderTabNotification
                                   << int(MKMainController::RemindersTab);
        QTest::newRow("settings") << MSettings::OpenPreferencesTabNotification
                                  << int(MKMainController::SettingsTab);
    }

    void openTabNotificationsShowTheirTab()
    {
        QFETCH(QString, notification);
        QFETCH(int, tab);
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController main(engine, backups.service);
        // The main window starts on a tab other than the expected one, Clips when Notes is
        // expected and Notes otherwise, so the switch can be seen.
        main.mainTabs()->setCurrentIndex(
            tab == MKMainController::NotesTab ? MKMainController::ClipsTab : MKMainController::NotesTab);
        NotificationCenter::defaultCenter().post(notification);
        QVERIFY(main.isVisible());
        QCOMPARE(main.mainTabs()->currentIndex(), tab);
        auto *settings = main.findChild<SettingsTabController *>();
        // This check, that the pane list either has focus or is the main window's focus widget,
        // must hold only for the settings tab.
        QCOMPARE(settings->findChild<QListWidget *>("tableView")->hasFocus()
                || main.focusWidget() == settings->findChild<QListWidget *>("tableView"),
            tab == MKMainController::SettingsTab);
    }

    void emojiKeyOpensTheCharacterPalette()
    {
        FakeCharacterPalette *palette = FakeCharacterPalette::install();
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController main(engine, backups.service);
        // Posting the emoji notice with a full controller opens the fake palette exactly once.
        NotificationCenter::defaultCenter().post(MSettings::OpenEmojiCharacterViewNotification);
        QCOMPARE(palette->openings(), 1);
    }

    void onOffEntryStopsAndResumesExpansion()
    {
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController main(engine, backups.service);
        QVERIFY(main.initController());
        // The paster appears on the replace thread later, so the test waits for it.
        QTRY_VERIFY(main.mainReplaceThread()->paster());
        Paster *paster = main.mainReplaceThread()->paster();
        QVERIFY(paster->isEnabled());
        QMenu *menu = main.statusItem()->menu();
        auto *item = menu->findChild<QAction *>(StatusItemControl::OnOffEntry);
        QCOMPARE(item->text(), "Tallowfen On");
        QVERIFY(item->isChecked());
        // The On/Off entry sits above the Open entry in the status menu.
        QVERIFY(menu->actions().indexOf(item)
            < menu->actions().indexOf(menu->findChild<QAction *>(StatusItemControl::OpenEntry)));

        // Each trigger toggles the entry's text and check mark and the paster's enabled state, and
        // swaps the status image between the on and off images.
        item->trigger();
        QCOMPARE(item->text(), "Tallowfen Off");
        QVERIFY(!item->isChecked());
        QVERIFY(!paster->isEnabled());
        QCOMPARE(main.statusItem()->statusImage().toImage(),
            QPixmap(StatusItemControl::OffStatusImageResource).toImage());

        item->trigger();
        QCOMPARE(item->text(), "Tallowfen On");
        QVERIFY(item->isChecked());
        QVERIFY(paster->isEnabled());
        QCOMPARE(main.statusItem()->statusImage().toImage(),
            QPixmap(StatusItemControl::StatusImageResource).toImage());
    }

    void preferencesEntryShowsThisTabWithThePaneListFocused()
    {
        Engine engine(std::make_unique<SettingsEngineEnvironment>());
        WindowBackups backups;
        MKMainController main(engine, backups.service);
        auto *settings = main.findChild<SettingsTabController *>();
        // Backup is picked before the Preferences entry is used, so the kept pane can be checked
        // afterwards.
        settings->showSettingsWithType(int(Pane::Backup));
        main.statusItem()->menu()->findChild<QAction *>(StatusItemControl::PreferencesEntry)->trigger();
        QVERIFY(main.isVisible());
        QCOMPARE(main.mainTabs()->currentIndex(), int(MKMainController::SettingsTab));
        QCOMPARE(main.focusWidget(), settings->findChild<QListWidget *>("tableView"));
        // Coming back to the tab keeps the pane that was shown.
        QCOMPARE(settings->pane(Pane::Backup)->isVisibleTo(settings), true);
    }
};

TALLOWFEN_TEST_MAIN(SettingsTabTest)
#include "tst_settingstab.moc"
