/*
 * Tests the main window controller, with its six tabs, status menu, notifications, stored window
 * sizes and first-run behaviour, each test against fresh fakes, an Engine over a
 * SettingsEngineEnvironment, and window backups. Most tests build an MKMainController over the
 * engine and the backups' service, call initController where start-up behaviour matters, then
 * drive it through tab changes, notifications posted on the default NotificationCenter,
 * IOSMenuSettingsHolder switches or status menu actions. The holder's setters take true to switch
 * a feature off and false to switch it on, as the inline comments mark. Cleanup closes About
 * windows still on screen, then destroys backups, engine and fakes, the reverse of init.
 */
#include "AppFakes.h"
#include "Controls.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "engine/Engine.h"
#include "engine/Paster.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/NotificationCenter.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeKeyValueStore.h"
#include "platform/fake/FakePasteboard.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/SplitDividerBounds.h"
#include "ui/shell/TabSizeStore.h"
#include "ui/shortcuts/MenuTagPath.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/statusitem/ClipsSubmenuController.h"
#include "ui/statusitem/StatusItemControl.h"
#include "ui/statusitem/StatusSubmenus.h"
#include "ui/widgets/ManualLinks.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

using Switch = void (IOSMenuSettingsHolder::*)(bool);
// Lets a pointer to an IOSMenuSettingsHolder setter be a data column, so one test body can switch
// whichever feature its row names with (holder.*setter)(value).
Q_DECLARE_METATYPE(Switch)
Q_DECLARE_METATYPE(Qt::Orientation)
Q_DECLARE_METATYPE(std::optional<bool>)

class MKMainControllerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Each test's controller is a local that borrows the engine and the backups' service, so it is
    // gone before cleanup destroys them.
    std::unique_ptr<Engine> m_engine;
    std::unique_ptr<WindowBackups> m_backups;

    // The place of the status menu's entry of that object name; -1 when it is not there.
    static int indexOfEntry(const MKMainController &controller, const QString &name)
    {
        // findChild gives null when the menu has no action of that name, and indexOf finds no null
        // entry, which yields -1.
        const QMenu *menu = controller.statusItem()->menu();
        return int(menu->actions().indexOf(menu->findChild<QAction *>(name)));
    }

    static QAction *entryNamed(const MKMainController &controller, const QString &name)
    {
        // Null when the menu has no action of that name; tests that switch a feature off allow for
        // a missing entry as well as a hidden one.
        return controller.statusItem()->menu()->findChild<QAction *>(name);
    }

    // The About window on the screen; null when none is shown.
    static QWidget *aboutWindow()
    {
        // The About window is found among the top-level widgets by its object name, and counts
        // only while visible; the first match is returned.
        const QWidgetList windows = QApplication::topLevelWidgets();
        const auto shown = std::find_if(windows.begin(), windows.end(), [](const QWidget *window) {
            return window->objectName() == AboutWindow::WindowName && window->isVisible();
        });
        return shown == windows.end() ? nullptr : *shown;
    }

    // The Scripts submenu while scripts are switched on, else null.
    static QMenu *scriptsMenu(const MKMainController &controller)
    {
        return controller.statusItem()->menu()->findChild<QMenu *>("scriptsMenu");
    }

    // Appends an empty group at level 0 after the existing roots, working on a copy of the roots
    // and storing the whole list again through setMyShortcuts.
    static void addGroup(const QString &name)
    {
        ShortcutNodeList roots = MDict::mainContent();
        roots.append(ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, 0, {})));
        MDict::instance().setMyShortcuts(roots);
    }

private slots:
    void initTestCase()
    {
        // Silences the debug and info messages of the program's log categories for the whole run.
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_engine = std::make_unique<Engine>(std::make_unique<SettingsEngineEnvironment>());
        m_backups = std::make_unique<WindowBackups>();
    }
    void cleanup()
    {
        // A first run opens an About window, which would outlive its test.
        while (QWidget *about = aboutWindow())
            about->close();
        m_backups.reset();
        m_engine.reset();
        m_fakes.reset();
    }

    // The Suggestions entry opens a visible window titled "Suggestions" and leaves the main window
    // hidden.
    void theSuggestionsEntryOpensTheSuggestionWindow()
    {
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(!Controls::window("suggestionWindow"));
        entryNamed(controller, StatusItemControl::SuggestionsEntry)->trigger();
        const QWidget *window = Controls::window("suggestionWindow");
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QString("Suggestions"));
        QVERIFY(!controller.isVisible());
    }

    // Checks the tab count and, through the tab index constants, the titles of the Reminders and
    // Preferences tabs.
    void hasSixTabs()
    {
        MKMainController controller(*m_engine, m_backups->service);
        QCOMPARE(controller.mainTabs()->count(), 6);
        QCOMPARE(controller.mainTabs()->tabText(MKMainController::RemindersTab), QString("Reminders"));
        QCOMPARE(controller.mainTabs()->tabText(MKMainController::SettingsTab), QString("Preferences"));
    }

    // A page waits for its tab to be shown; then it is there with its feature switch, and the window's
    // smallest size stays what it was before: no page asks for more room than the first ones.
    void aTabPageIsBuiltWhenItsTabIsFirstShown_data()
    {
        // One row per tab built on first show: the page's object name and the object name of the
        // feature switch button on that page.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tabSwitch");
        QTest::newRow("clips") << int(MKMainController::ClipsTab) << "ClipsTabPage"
                               << "clipActiveTab";
        QTest::newRow("notes") << int(MKMainController::NotesTab) << "NotesTabPage"
                               << "noteActiveTab";
        QTest::newRow("scripts") << int(MKMainController::ScriptsTab) << "ScriptsTabPage"
                                 << "scriptActiveTab";
        QTest::newRow("reminders") << int(MKMainController::RemindersTab) << "RemindersTabPage"
                                   << "reminderActiveTab";
    }

    void aTabPageIsBuiltWhenItsTabIsFirstShown()
    {
        QFETCH(int, tab);
        QFETCH(QString, page);
        QFETCH(QString, tabSwitch);
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        // The window is shown, yet the page does not exist until its tab is chosen.
        QCOMPARE(controller.findChild<QWidget *>(page), nullptr);
        // All four features are switched off before the page exists, so the built page must read
        // the stored flags.
        IOSMenuSettingsHolder::commonHolder().setIsNotesActive(true);
        IOSMenuSettingsHolder::commonHolder().setIsClipActive(true);
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(true);
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(true);
        // The smallest size is taken before any lazily built page exists.
        const QSize smallest = controller.minimumSizeHint();

        controller.mainTabs()->setCurrentIndex(tab);
        QWidget *built = Controls::named<QWidget>(&controller, page);
        QVERIFY(built->isVisible());
        // Off, as the flag stored before the page was built says, and following the flag from now on.
        auto *button = Controls::named<QAbstractButton>(built, tabSwitch);
        QVERIFY(!button->isChecked());
        // Switching the features back on now checks the button, so the page follows changes made
        // after it was built.
        IOSMenuSettingsHolder::commonHolder().setIsNotesActive(false);
        IOSMenuSettingsHolder::commonHolder().setIsClipActive(false);
        IOSMenuSettingsHolder::commonHolder().setIsScriptActive(false);
        IOSMenuSettingsHolder::commonHolder().setIsReminderActive(false);
        QVERIFY(button->isChecked());
        // Visiting every tab builds every lazy page before the smallest size is compared again.
        for (int other = 0; other < controller.mainTabs()->count(); ++other)
            controller.mainTabs()->setCurrentIndex(other);
        QCOMPARE(controller.minimumSizeHint(), smallest);
    }

    // The keyboard goes from the tab bar into a page built when first shown, and back, as into one built at
    // start: the page's controls follow the tab bar in the window's focus chain.
    void theKeyboardEntersAPageBuiltWhenFirstShown_data() { aTabPageIsBuiltWhenItsTabIsFirstShown_data(); }

    // Uses the same rows as the page-building test; only the tab and page columns are read.
    void theKeyboardEntersAPageBuiltWhenFirstShown()
    {
        QFETCH(int, tab);
        QFETCH(QString, page);
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        QVERIFY(QTest::qWaitForWindowActive(&controller));
        auto *bar = controller.mainTabs()->tabBar();
        // The tab bar gets the focus before the tab changes, so the page is built while the bar
        // holds the focus.
        bar->setFocus(Qt::TabFocusReason);
        controller.mainTabs()->setCurrentIndex(tab);
        // Tab from the bar must land on a widget inside the new page, and Backtab from there must
        // return to the bar.
        QTest::keyClick(bar, Qt::Key_Tab);
        QVERIFY(Controls::named<QWidget>(&controller, page)->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), bar);
    }

    // A screen reader told where the keyboard is hears of the tab bar, named, and not of the tab widget
    // around it, which has no name of its own.
    void theTabBarItselfReportsTheFocus()
    {
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        QVERIFY(QTest::qWaitForWindowActive(&controller));
        controller.mainTabs()->tabBar()->setFocus(Qt::TabFocusReason);
        QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(controller.mainTabs()->tabBar());
        QVERIFY(bar->state().focused);
        QVERIFY(!bar->text(QAccessible::Name).isEmpty());
        // The tab widget around the bar is neither focused nor focusable, so focus events come
        // only from the bar.
        QAccessibleInterface *around = QAccessible::queryAccessibleInterface(controller.mainTabs());
        QVERIFY(!around->state().focused);
        QVERIFY(!around->state().focusable);
    }

    // The new-note and new-script hot keys reach their tab's page even before it was ever shown.
    void theNewItemHotKeysBuildTheirPage_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("page");
        QTest::newRow("note") << MSettings::CreateNewNotesNotification << int(MKMainController::NotesTab)
                              << "NotesTabPage";
        QTest::newRow("script") << MSettings::CreateNewScriptNotification << int(MKMainController::ScriptsTab)
                                << "ScriptsTabPage";
    }

    void theNewItemHotKeysBuildTheirPage()
    {
        QFETCH(QString, notification);
        QFETCH(QString, page);
        MKMainController controller(*m_engine, m_backups->service);
        // initController runs the start-up steps; the window is then hidden so the notification
        // has to show it again.
        QVERIFY(controller.initController());
        controller.hide();
        NotificationCenter::defaultCenter().post(notification);
        QVERIFY(controller.isVisible());
        // QTEST compares the current tab with the row's "tab" column.
        QTEST(controller.mainTabs()->currentIndex(), "tab");
        QVERIFY(Controls::named<QWidget>(&controller, page)->isVisible());
    }

    // Each row gives a tab, the setter that switches its feature, the buttons that must then be
    // disabled, and the switch title those buttons must name. The Notes and Scripts pages have the
    // same four storage and item buttons.
    void switchedOffFeaturesDisableTheirButtonsAndSayWhy_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<Switch>("setOff");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<QString>("switchTitle");
        const QStringList twoLists
            = { "addStorageButton", "removeStorageButton", "addItemButton", "removeItemButton" };
        QTest::newRow("shortcuts") << int(MKMainController::ShortcutsTab)
                                   << &IOSMenuSettingsHolder::setIsShortcutActive
                                   << QStringList { "addGroupButton", "removeGroupButton",
                                          "addShortcutButton", "removeShortcutButton" }
                                   << "Shortcuts on";
        QTest::newRow("notes") << int(MKMainController::NotesTab) << &IOSMenuSettingsHolder::setIsNotesActive
                               << twoLists << "Notes on";
        QTest::newRow("scripts") << int(MKMainController::ScriptsTab)
                                 << &IOSMenuSettingsHolder::setIsScriptActive << twoLists << "Scripts on";
        QTest::newRow("reminders") << int(MKMainController::RemindersTab)
                                   << &IOSMenuSettingsHolder::setIsReminderActive
                                   << QStringList { "addReminderButton", "removeReminderButton" }
                                   << "Reminders on";
    }

    // With notes or scripts off (as they come) "+" did nothing, and nothing said why.
    void switchedOffFeaturesDisableTheirButtonsAndSayWhy()
    {
        QFETCH(int, tab);
        QFETCH(Switch, setOff);
        QFETCH(QStringList, buttons);
        QFETCH(QString, switchTitle);
        IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
        (holder.*setOff)(true);
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        controller.mainTabs()->setCurrentIndex(tab);
        QWidget *page = controller.mainTabs()->widget(tab);
        for (const QString &name : buttons) {
            const auto *button = Controls::named<QAbstractButton>(page, name);
            // Each disabled button names the switch in both its accessible description and its
            // tool tip; the button's name is printed if the check fails.
            QVERIFY2(!button->isEnabled(), qPrintable(name));
            QVERIFY2(button->accessibleDescription().contains(switchTitle), qPrintable(name));
            QVERIFY2(button->toolTip().contains(switchTitle), qPrintable(name));
        }
        (holder.*setOff)(false);
        for (const QString &name : buttons) {
            const auto *button = Controls::named<QAbstractButton>(page, name);
            QVERIFY2(button->isEnabled(), qPrintable(name));
            QVERIFY2(button->accessibleDescription().isEmpty(), qPrintable(name));
        }
    }

    // One row per new-item hot key, as a notification, with the tab it must show.
    void aHotKeyOfASwitchedOffFeatureOnlyShowsItsTab_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::addColumn<int>("tab");
        QTest::newRow("new shortcut")
            << MSettings::CreateNewShortcutNotification << int(MKMainController::ShortcutsTab);
        QTest::newRow("new note") << MSettings::CreateNewNotesNotification << int(MKMainController::NotesTab);
        QTest::newRow("new script") << MSettings::CreateNewScriptNotification
                                    << int(MKMainController::ScriptsTab);
    }

    // With scripts off, Ctrl+Alt+P put the keyboard in the script type's name field, and what was typed
    // next renamed the type.
    void aHotKeyOfASwitchedOffFeatureOnlyShowsItsTab()
    {
        QFETCH(QString, notification);
        QFETCH(int, tab);
        // Shortcuts are switched off; notes and scripts keep their default state.
        IOSMenuSettingsHolder::commonHolder().setIsShortcutActive(true);
        // A stored version number keeps this start from being taken as a first run, which opens no
        // About window.
        m_fakes->defaults->setValue(MKMainController::AppVersionNoKey, "0.1");
        // One notes storage, one scripts storage and one group, all named "Kept" and all empty, so
        // any typed text would show up as a rename, a description or a new child.
        StorageRegistry::sharedRegistry().createStorageWithName("Kept", StringStorage::NotesType);
        StorageRegistry::sharedRegistry().createStorageWithName("Kept", StringStorage::ScriptsType);
        MDict::instance().setMyShortcuts(
            ShortcutNodeList { ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Kept", 0, {})) });
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(controller.initController());
        // Starting on the Clips tab makes the change of tab caused by the notification visible.
        controller.mainTabs()->setCurrentIndex(MKMainController::ClipsTab);

        NotificationCenter::defaultCenter().post(notification);
        QCOMPARE(controller.mainTabs()->currentIndex(), tab);
        // The focus widget is only read once the window is active.
        QVERIFY(QTest::qWaitForWindowActive(&controller));
        QWidget *typedInto = QApplication::focusWidget();
        // The keyboard is in the tab, where what is typed next changes nothing.
        QVERIFY(typedInto && controller.mainTabs()->widget(tab)->isAncestorOf(typedInto));
        // Typing, then Tab to leave the field, gives any edit a chance to be committed before the
        // storages and the tree are checked.
        QTest::keyClicks(typedInto, "typed");
        QTest::keyClick(typedInto, Qt::Key_Tab);
        QCOMPARE(MDict::mainContent().first()->representedObject()->name(), "Kept");
        QVERIFY(MDict::mainContent().first()->childNodes().isEmpty());
        for (const QString &type : { StringStorage::NotesType, StringStorage::ScriptsType }) {
            const QList<StringStoragePtr> storages = StorageRegistry::sharedRegistry().storagesWithType(type);
            QCOMPARE(storages.size(), 1);
            QCOMPARE(storages.first()->storageName(), "Kept");
            QVERIFY(storages.first()->storageDescription().isEmpty());
        }
    }

    // The status menu's search entry reaches the Clips page even before it was ever shown.
    void theClipsSearchEntryBuildsThePageAndFocusesItsField()
    {
        // The search request is emitted straight from the Clips submenu controller, and the window
        // starts hidden, as in the hot-key test.
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(controller.initController());
        controller.hide();
        emit controller.findChild<ClipsSubmenuController *>()->clipsSearchRequested();
        QVERIFY(controller.isVisible());
        QCOMPARE(controller.mainTabs()->currentIndex(), int(MKMainController::ClipsTab));
        auto *page = Controls::named<QWidget>(&controller, "ClipsTabPage");
        // The search field gets the focus a moment later, so the check retries.
        QTRY_VERIFY(Controls::named<QLineEdit>(page, "searchField")->hasFocus());
    }

    void openTabNotificationsShowTheirTab_data()
    {
        QTest::addColumn<QString>("notification");
        QTest::addColumn<int>("tab");
        QTest::newRow("shortcuts") << MSettings::OpenShortcutTabNotification
                                   << int(MKMainController::ShortcutsTab);
        QTest::newRow("scripts") << MSettings::OpenScriptTabNotification << int(MKMainController::ScriptsTab);
    }

    void openTabNotificationsShowTheirTab()
    {
        QFETCH(QString, notification);
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(controller.initController());
        controller.hide();
        // The window is hidden and left on Notes, so both the showing and the change of tab come
        // from the notification.
        controller.mainTabs()->setCurrentIndex(MKMainController::NotesTab);
        NotificationCenter::defaultCenter().post(notification);
        QVERIFY(controller.isVisible());
        QTEST(controller.mainTabs()->currentIndex(), "tab");
    }

    // Restoring the stored size on a window never shown must not move it: it would open above the screen.
    void storedSizeOfAWindowNeverShownLeavesItsPlace()
    {
        // A size of 900 by 700 is stored for tab 0 before the controller exists.
        m_fakes->store->setValue(TabSizeStore::TabIndexPrefix + "0", "{900, 700}");
        MKMainController controller(*m_engine, m_backups->service);
        QCOMPARE(controller.size(), QSize(900, 700));
        // Qt::WA_Moved stays unset, so the window's position was never set.
        QCOMPARE(controller.testAttribute(Qt::WA_Moved), false);
        QVERIFY(controller.geometry().top() >= 0);
    }

    // One row per feature that has its own status menu entry: its setter and the entry's object
    // name.
    void featureEntryFollowsItsSwitch_data()
    {
        QTest::addColumn<Switch>("setSwitch");
        QTest::addColumn<QString>("name");
        QTest::newRow("shortcuts") << &IOSMenuSettingsHolder::setIsShortcutActive
                                   << StatusItemControl::ShortcutsEntry;
        QTest::newRow("clips") << &IOSMenuSettingsHolder::setIsClipActive << StatusItemControl::ClipsEntry;
        QTest::newRow("notes") << &IOSMenuSettingsHolder::setIsNotesActive << StatusItemControl::NotesEntry;
        QTest::newRow("reminders") << &IOSMenuSettingsHolder::setIsReminderActive
                                   << StatusItemControl::RemindersEntry;
    }

    void featureEntryFollowsItsSwitch()
    {
        QFETCH(Switch, setSwitch);
        QFETCH(QString, name);
        IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
        (holder.*setSwitch)(false); // on
        MKMainController controller(*m_engine, m_backups->service);
        // The entry follows the switch while the controller lives: visible when on, hidden when
        // off, visible again when back on.
        QVERIFY(entryNamed(controller, name)->isVisible());
        (holder.*setSwitch)(true); // off
        QVERIFY(!entryNamed(controller, name)->isVisible());
        (holder.*setSwitch)(false);
        QVERIFY(entryNamed(controller, name)->isVisible());
    }

    // One row per feature that has a toggle in the status menu: its setter, the toggle's object
    // name and its submenu entry.
    void statusMenuSwitchesFeaturesAndFillsTheirSubmenus_data()
    {
        QTest::addColumn<Switch>("setSwitch");
        QTest::addColumn<QString>("toggleName");
        QTest::addColumn<QString>("entryName");
        QTest::newRow("clips") << &IOSMenuSettingsHolder::setIsClipActive << StatusSubmenus::ClipsToggleEntry
                               << StatusItemControl::ClipsEntry;
        QTest::newRow("notes") << &IOSMenuSettingsHolder::setIsNotesActive << StatusSubmenus::NotesToggleEntry
                               << StatusItemControl::NotesEntry;
        QTest::newRow("scripts") << &IOSMenuSettingsHolder::setIsScriptActive
                                 << StatusSubmenus::ScriptsToggleEntry << StatusItemControl::ScriptsEntry;
    }

    void statusMenuSwitchesFeaturesAndFillsTheirSubmenus()
    {
        QFETCH(Switch, setSwitch);
        QFETCH(QString, toggleName);
        QFETCH(QString, entryName);
        (IOSMenuSettingsHolder::commonHolder().*setSwitch)(false); // on
        MKMainController controller(*m_engine, m_backups->service);
        QMenu *submenu = entryNamed(controller, entryName)->menu();
        // Emitting aboutToShow fills the submenu, as Qt does before it opens; its first item is
        // then "Manager...".
        emit submenu->aboutToShow();
        QCOMPARE(submenu->actions().value(0)->text(), QString("Manager..."));

        // The toggle sits directly in the top status menu, is checkable, and is checked while the
        // feature is on.
        QAction *toggle = entryNamed(controller, toggleName);
        QVERIFY(controller.statusItem()->menu()->actions().contains(toggle));
        QVERIFY(toggle->isCheckable());
        QVERIFY(toggle->isChecked());
        // Unchecking the toggle switches the feature off; its entry may then be missing or hidden,
        // and either passes.
        toggle->trigger();
        QVERIFY(!toggle->isChecked());
        QAction *entry = entryNamed(controller, entryName);
        QVERIFY(!entry || !entry->isVisible());
        toggle->trigger();
        QVERIFY(toggle->isChecked());
        QVERIFY(entryNamed(controller, entryName)->isVisible());
    }

    void scriptsEntryStandsThreePlacesBelowShortcuts()
    {
        IOSMenuSettingsHolder &holder = IOSMenuSettingsHolder::commonHolder();
        // Scripts are off when the controller is built, so there is neither a Scripts entry nor a
        // Scripts submenu.
        holder.setIsScriptActive(true); // off
        MKMainController controller(*m_engine, m_backups->service);
        const QString scripts = StatusItemControl::ScriptsEntry;
        QCOMPARE(indexOfEntry(controller, scripts), -1);
        QCOMPARE(scriptsMenu(controller), nullptr);

        holder.setIsScriptActive(false);
        // setScriptsMenuStatus is called twice with scripts on; there must still be exactly one
        // entry, three places below the Shortcuts entry.
        controller.statusItem()->setScriptsMenuStatus();
        controller.statusItem()->setScriptsMenuStatus();
        QCOMPARE(indexOfEntry(controller, scripts),
            indexOfEntry(controller, StatusItemControl::ShortcutsEntry) + 3);
        QCOMPARE(controller.statusItem()->menu()->findChildren<QAction *>(scripts).size(), 1);
        QCOMPARE(entryNamed(controller, scripts)->text(), QString("Scripts"));
        QVERIFY(scriptsMenu(controller));
        // The entry found by name is the submenu's own menu action, titled "Scripts".
        QCOMPARE(scriptsMenu(controller)->menuAction(), entryNamed(controller, scripts));

        // Switching scripts off and updating again removes both the entry and the submenu.
        holder.setIsScriptActive(true);
        controller.statusItem()->setScriptsMenuStatus();
        QCOMPARE(indexOfEntry(controller, scripts), -1);
        QCOMPARE(scriptsMenu(controller), nullptr);
    }

    void eachTabKeepsItsWindowSize()
    {
        // Only the tab whose key ends in 1, reached here as Clips, has a stored size, 900 by 650.
        m_fakes->store->setValue("TabIndexPrefix1", "{900, 650}");
        MKMainController controller(*m_engine, m_backups->service);
        controller.setGeometry(100, 100, 700, 500);
        // The geometry 100, 100, 700, 500 gives a bottom of 100 + 500 - 1 = 599.
        const int bottom = controller.geometry().bottom();

        // Leaving the first tab stores its 700 by 500 under the key ending in 0; the Clips size is
        // applied, keeping the bottom at 599 and the left at 100, so the window grows upward.
        controller.mainTabs()->setCurrentIndex(MKMainController::ClipsTab);
        QCOMPARE(m_fakes->store->value("TabIndexPrefix0").toString(), QString("{700, 500}"));
        QCOMPARE(controller.size(), QSize(900, 650));
        QCOMPARE(controller.geometry().bottom(), bottom);
        QCOMPARE(controller.geometry().left(), 100);

        // A tab without a stored size leaves the window as it is.
        controller.mainTabs()->setCurrentIndex(MKMainController::NotesTab);
        QCOMPARE(m_fakes->store->value("TabIndexPrefix1").toString(), QString("{900, 650}"));
        QCOMPARE(controller.size(), QSize(900, 650));
        // Each change of tab stored the outgoing tab's size and synchronized the store.
        QVERIFY(m_fakes->store->synchronizations() >= 2);

        // Going back to Shortcuts applies the 700 by 500 stored on the first switch.
        controller.mainTabs()->setCurrentIndex(MKMainController::ShortcutsTab);
        QCOMPARE(controller.size(), QSize(700, 500));
    }

    void storedSizeOfTheFirstTabIsAppliedAtStart()
    {
        // A stored size with decimals, 640.0 by 480.0, is read as 640 by 480 at construction,
        // without any change of tab.
        m_fakes->store->setValue("TabIndexPrefix0", "{640.0, 480.0}");
        MKMainController controller(*m_engine, m_backups->service);
        QCOMPARE(controller.size(), QSize(640, 480));
    }

    // Rows give the value passed to setIsFirstLaunch, or none to leave the default, and the URLs
    // the first start must open: the manual only when it is not hidden, and by default it is
    // hidden.
    void firstRunOpensTheManualAndTheAboutWindowOnce_data()
    {
        QTest::addColumn<std::optional<bool>>(
            "hideManual"); // "Hide Help Manual at Launch"; none: as it comes
        QTest::addColumn<QList<QUrl>>("opened");
        const QList<QUrl> manual { QUrl("https://www.brindlecove.com/tallowfen-manual/#PREFERENCES") };
        QTest::newRow("hidden as it comes") << std::optional<bool>() << QList<QUrl>();
        QTest::newRow("hidden") << std::optional(true) << QList<QUrl>();
        QTest::newRow("shown") << std::optional(false) << manual;
    }

    void firstRunOpensTheManualAndTheAboutWindowOnce()
    {
        QFETCH(std::optional<bool>, hideManual);
        QFETCH(QList<QUrl>, opened);
        // The setting is written only when the row gives a value.
        if (hideManual)
            MSettings::instance().setIsFirstLaunch(*hideManual);
        {
            // The first start runs in its own scope, so that controller is gone before the second
            // start.
            MKMainController controller(*m_engine, m_backups->service);
            QVERIFY(controller.initController());
            QCOMPARE(m_fakes->workspace->openedUrls(), opened);
            QWidget *about = aboutWindow();
            QVERIFY(about);
            // The first start stores the version number, which the second start then finds.
            QVERIFY(m_fakes->defaults->contains(MKMainController::AppVersionNoKey));
            about->close();
        }
        // The singletons are reset between the two starts while the fakes and their stored values
        // remain.
        AppFakes::resetSingletons();
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(controller.initController());
        // The opened list is unchanged and no About window opens, so both belong to the first
        // start only.
        QCOMPARE(m_fakes->workspace->openedUrls(), opened);
        QVERIFY(!aboutWindow());
    }

    void hideAtLaunchSettingDecidesTheWindow_data()
    {
        QTest::addColumn<bool>("hide");
        QTest::newRow("shown") << false;
        QTest::newRow("hidden") << true;
    }

    void hideAtLaunchSettingDecidesTheWindow()
    {
        QFETCH(bool, hide);
        // A stored version number marks this as a later start; setIsShowatStart(true) leaves the
        // window hidden and false shows it.
        m_fakes->defaults->setValue(MKMainController::AppVersionNoKey, "0.1");
        MSettings::instance().setIsShowatStart(hide);
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(controller.initController());
        QCOMPARE(controller.isVisible(), !hide);
    }

    void refusedTrustExplainsAndAsksToQuit()
    {
        // Accessibility trust is refused before the controller starts.
        m_fakes->trust->setTrusted(false);
        MKMainController controller(*m_engine, m_backups->service);
        QSignalSpy termination(&controller, &MKMainController::terminationRequested);
        // initController fails, shows exactly one alert with TrustRefusedText, leaves the window
        // hidden and stores no version number.
        QVERIFY(!controller.initController());
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QCOMPARE(m_fakes->alerts->shown().first().text, MKMainController::TrustRefusedText);
        QVERIFY(!controller.isVisible());
        QVERIFY(!m_fakes->defaults->contains(MKMainController::AppVersionNoKey));
        QCOMPARE(termination.size(), 0); // not before the user has read why
        // Answering the alert's first button is what emits terminationRequested.
        QVERIFY(m_fakes->alerts->answer(0));
        QCOMPARE(termination.size(), 1);
    }

    void helpNotificationOpensTheManual()
    {
        // A later start, so no first-run manual is opened and the only URL opened is the one for
        // the help notification.
        m_fakes->defaults->setValue(MKMainController::AppVersionNoKey, "0.1");
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(controller.initController());
        NotificationCenter::defaultCenter().post(Engine::HelpNotification);
        QCOMPARE(m_fakes->workspace->openedUrls(),
            QList<QUrl> { QUrl("https://www.brindlecove.com/tallowfen-manual/#PREFERENCES") });
    }

    // Rows give the clipboard type and bytes, the expansion expected, or empty for no shortcut,
    // and whether it is styled. HTML gives a styled expansion whose text drops the tags, so
    // "<b>Bold</b> words" reads "Bold words".
    void clipboardBecomesANewShortcut_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("expected"); // empty: no shortcut
        QTest::addColumn<bool>("styled");
        QTest::newRow("plain") << PasteboardContents::PlainTextUtf8Type << QByteArray("Kind regards")
                               << "Kind regards" << false;
        QTest::newRow("styled") << PasteboardContents::HtmlType << QByteArray("<b>Bold</b> words")
                                << "Bold words" << true;
        QTest::newRow("empty clipboard") << QString() << QByteArray() << QString() << false;
    }

    void clipboardBecomesANewShortcut()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, data);
        QFETCH(QString, expected);
        QFETCH(bool, styled);
        PasteboardContents contents;
        // An empty type leaves the clipboard empty.
        if (!type.isEmpty())
            contents.insert(type, data);
        // The contents are set on the fake pasteboard as foreign contents, that is, as coming from
        // outside the program.
        m_fakes->pasteboard->setForeignContents(contents);
        m_fakes->defaults->setValue(MKMainController::AppVersionNoKey, "0.1");
        // The window starts hidden, and on the Scripts tab, so the notification has to show it and
        // switch to Shortcuts.
        MSettings::instance().setIsShowatStart(true);
        // Two groups, so the test can see the shortcut land in the first and leave the second
        // alone.
        addGroup("First");
        addGroup("Second");
        MKMainController controller(*m_engine, m_backups->service);
        QVERIFY(controller.initController());
        controller.mainTabs()->setCurrentIndex(MKMainController::ScriptsTab);

        NotificationCenter::defaultCenter().post(MSettings::AddSnippetFromClipboardNotification);
        QVERIFY(controller.isVisible());
        QCOMPARE(controller.mainTabs()->currentIndex(), int(MKMainController::ShortcutsTab));
        // The focus reaches the replace-text field a moment later, so the check retries.
        QTRY_VERIFY(controller.findChild<QLineEdit *>("replaceTextField")->hasFocus());

        const ShortcutNodeList &roots = MDict::mainContent();
        // The second group stays empty whatever the clipboard held.
        QCOMPARE(roots.at(1)->childNodes().size(), 0);
        if (expected.isEmpty()) {
            QCOMPARE(roots.at(0)->childNodes().size(), 0);
            return;
        }
        QCOMPARE(roots.at(0)->childNodes().size(), 1);
        const auto &shortcut = roots.at(0)->childNodes().first()->representedObject();
        // The new shortcut has an empty name and an expansion made from the clipboard.
        QCOMPARE(shortcut->name(), QString());
        QVERIFY(shortcut->expansion());
        QCOMPARE(shortcut->expansion()->isStyled(), styled);
        QCOMPARE(shortcut->expansion()->string(), expected);
    }

    // The path is built from each action's data, from the top menu's entry down to the sender: an
    // action directly in the top menu with data 7 gives [7], a leaf under submenus tagged 1 and 2
    // gives [1, 2, 3], and a submenu's own action stops at its own tag.
    void indexPathRunsFromTheTopItemDown()
    {
        QMenu top;
        QAction *single = top.addAction("single");
        single->setData(7);
        QCOMPARE(MenuTagPath::indexPathForSender(single), QList<int> { 7 });

        QMenu *middle = top.addMenu("middle");
        middle->menuAction()->setData(1);
        QMenu *inner = middle->addMenu("inner");
        inner->menuAction()->setData(2);
        QAction *leaf = inner->addAction("leaf");
        leaf->setData(3);
        QCOMPARE(MenuTagPath::indexPathForSender(leaf), (QList<int> { 1, 2, 3 }));
        QCOMPARE(MenuTagPath::indexPathForSender(inner->menuAction()), (QList<int> { 1, 2 }));
    }

    // Only the styled editor is recoloured: its text becomes white on a dark palette and black on
    // a light one, while plain text keeps the red it was typed in, written as an invalid expected
    // colour.
    void darkPaletteRecolorsTheStyledEditor_data()
    {
        QTest::addColumn<bool>("styledChosen");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected"); // invalid: left as it was
        QTest::newRow("styled, dark") << true << true << QColor(Qt::white);
        QTest::newRow("styled, light") << true << false << QColor(Qt::black);
        QTest::newRow("plain, dark") << false << true << QColor();
    }

    void darkPaletteRecolorsTheStyledEditor()
    {
        QFETCH(bool, styledChosen);
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        MKMainController controller(*m_engine, m_backups->service);
        controller.show();
        QVERIFY(QTest::qWaitForWindowExposed(&controller));
        // The editor shows with a shortcut selected.
        controller.shortcutsTab()->insertShortcutCreated(
            ShortcutTreeNode::nodeDataShortcut("dark", QString()));
        // Chooses the styled or the plain editor through its radio button.
        QTest::mouseClick(controller.findChild<QRadioButton *>(styledChosen ? "rtfRadioBtn" : "ptRadioBtn"),
            Qt::LeftButton);
        auto *editor = controller.findChild<QTextEdit *>("withRTFTextView");
        // The text is typed in red, so any recolouring shows as a change from red.
        editor->setTextColor(Qt::red);
        QTest::keyClicks(editor, "Some words");

        QPalette palette = controller.palette();
        // A dark palette uses a near-black window colour with near-white text; a light one the
        // reverse.
        palette.setColor(QPalette::Window, dark ? QColor(30, 30, 30) : QColor(240, 240, 240));
        palette.setColor(QPalette::WindowText, dark ? QColor(230, 230, 230) : QColor(20, 20, 20));
        controller.setPalette(palette);

        QTextCursor cursor(editor->document());
        // Reads the colour of the character format at position 3, inside "Some words".
        cursor.setPosition(3);
        const QColor after = cursor.charFormat().foreground().color();
        QCOMPARE(after, expected.isValid() ? expected : QColor(Qt::red));
    }

    // Horizontal rows over an extent of 1000: 150 is raised to 200, and 749 is lowered to 1000 - 1
    // - 282 = 717. Vertical rows over 800: 100 is raised to 199, and 700 is lowered to 800 - 1 -
    // 209 = 590. Positions inside the bounds come back unchanged.
    void dividerStaysWithinBounds_data()
    {
        QTest::addColumn<Qt::Orientation>("orientation");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("extent");
        QTest::addColumn<int>("expected");
        QTest::newRow("groups too narrow") << Qt::Horizontal << 150 << 1000 << 200;
        QTest::newRow("editor too narrow") << Qt::Horizontal << 749 << 1000 << 1000 - 1 - 282;
        QTest::newRow("side by side, free") << Qt::Horizontal << 500 << 1000 << 500;
        QTest::newRow("list too low") << Qt::Vertical << 100 << 800 << 199;
        QTest::newRow("editor too low") << Qt::Vertical << 700 << 800 << 800 - 1 - 209;
        QTest::newRow("top and bottom, free") << Qt::Vertical << 300 << 800 << 300;
    }

    void dividerStaysWithinBounds()
    {
        QFETCH(Qt::Orientation, orientation);
        QFETCH(int, position);
        QFETCH(int, extent);
        QFETCH(int, expected);
        // The final argument, 1, is the 1 taken off the extent in the upper bounds of the rows.
        QCOMPARE(SplitDividerBounds::constrainSplitPosition(orientation, position, extent, 1), expected);
    }
};

TALLOWFEN_TEST_MAIN(MKMainControllerTest)
#include "tst_mkmaincontroller.moc"
