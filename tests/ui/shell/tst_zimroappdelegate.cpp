/*
 * Tests the application delegate's launch, the demo shortcuts and scripts it creates, its wiring
 * of engine, window, status item and shortcut dictionary, and its quit paths. Each test starts
 * from fresh fakes. restart() rebuilds the singletons from what was saved, as a later launch
 * would. runUntilQuit drives the real event loop for tests that end in a quit, with a ten-second
 * guard. Many checks use QTRY because the delegate's later steps, such as loading storages and
 * creating the paster, finish only through the event loop.
 */
#include "AppFakes.h"
#include "BackupChoices.h"
#include "TestMain.h"
#include "WindowBackups.h"
#include "backup/BackupSchedule.h"
#include "engine/Engine.h"
#include "engine/Paster.h"
#include "engine/ReplaceThrade.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/AppFolders.h"
#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/Path.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "platform/fake/FakeAccessibility.h"
#include "platform/fake/FakeAccessibilityTrust.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeUserDefaults.h"
#include "platform/linux/PlistKeyValueStore.h"
#include "ui/settings/BackupPane.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/SingleInstance.h"
#include "ui/shell/UrlSchemeRegistration.h"
#include "ui/shell/ZimroAppDelegate.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/statusitem/StatusItemControl.h"

#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <csignal>

class ZimroAppDelegateTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    // Runs the event loop until the program quits; false when it does not within the time.
    static bool runUntilQuit(const std::function<void()> &then)
    {
        // A zero-delay timer runs the action only once exec has started, so the action acts on a
        // running loop.
        QTimer::singleShot(0, then);
        bool timedOut = false;
        // If the program has not quit by then, the loop is ended with code 1 and the flag is set.
        QTimer::singleShot(10000, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        // The result is true only for an exit code of 0 that the guard did not cause.
        return QCoreApplication::exec() == 0 && !timedOut;
    }

    static QStringList rootNames()
    {
        QStringList names;
        // These are the names of the top-level nodes, in tree order.
        for (const ShortcutNode::Ptr &root : MDict::mainContent())
            names << root->representedObject()->name();
        return names;
    }

    // A later start of the program: the singletons are made again from what was saved.
    static void restart() { AppFakes::resetSingletons(); }

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules("tallowfen.*.debug=false\ntallowfen.*.info=false");
    }
    // Each test gets fresh fakes, which cleanup releases.
    void init() { m_fakes = std::make_unique<AppFakes>(); }

    // The running engine, the window, its status item and the shortcut dictionary, wired as the program
    // wires them, go in every order; whatever is left keeps working and reports into nothing that is gone.
    void wiringSurvivesDestructionInAnyOrder()
    {
        m_fakes->defaults->setValue(MKMainController::AppVersionNoKey, "0.1");
        // The enum values index the wiring array below.
        enum { EngineObject, WindowObject, StatusItemObject, DictionaryObject };
        // The order starts sorted, so next_permutation visits all 24 destruction orders before it
        // returns false.
        std::array<int, 4> order { EngineObject, WindowObject, StatusItemObject, DictionaryObject };
        WindowBackups backups;
        do {
            // The objects are made with new because each is deleted by hand when its turn comes.
            auto *engine = new Engine(std::make_unique<SettingsEngineEnvironment>());
            auto *window = new MKMainController(*engine, backups.service);
            ZimroAppDelegate::connectEngine(*engine, *window);
            ZimroAppDelegate::connectShortcuts(MDict::instance(), *window);
            QVERIFY(window->initController());
            // Teardown waits until the engine has started far enough to give the replace thread a
            // paster.
            QTRY_VERIFY(window->mainReplaceThread()->paster());
            // Guarded pointers clear as each object goes, so the later steps can tell which
            // objects remain.
            const std::array<QPointer<QObject>, 4> wiring { engine, window, window->statusItem(),
                &MDict::instance() };
            // After each removal the survivors emit and receive signals, which shows that no
            // connection still points into an object that is gone.
            for (int gone : order) {
                // The dictionary is the program's own; dropping it is how it goes.
                if (gone == DictionaryObject)
                    MDict::resetForTesting();
                else
                    delete wiring.at(gone).data();
                // qobject_cast of a null pointer is null, so this block runs only while the engine
                // is alive.
                if (QPointer<Engine> left = qobject_cast<Engine *>(wiring.at(EngineObject).data())) {
                    emit left->hideWindowRequested();
                    emit left->clipRecorded("12");
                    emit left->shortcutCreated(ShortcutTreeNode::nodeDataShortcut("new", QString("text")));
                    // Words are looked up in the dictionary there is now, never in one that went.
                    QCOMPARE(&left->environment().shortcuts(), &MDict::instance().myShortcuts());
                }
                if (QPointer<MKMainController> left
                    = qobject_cast<MKMainController *>(wiring.at(WindowObject).data())) {
                    if (StatusItemControl *item = left->statusItem())
                        item->setClipsMenuStatus();
                    left->reloadLocalization();
                    // The window has a replace thread exactly as long as the engine lives.
                    QCOMPARE(left->mainReplaceThread() == nullptr, wiring.at(EngineObject).isNull());
                }
                if (QPointer<MDict> left = qobject_cast<MDict *>(wiring.at(DictionaryObject).data()))
                    emit left->expansionMadeStyled(nullptr, 0);
            }
            QVERIFY(std::all_of(
                wiring.begin(), wiring.end(), [](const auto &object) { return object.isNull(); }));
            // The singletons are reset so that the next permutation starts from a new dictionary
            // and new settings.
            AppFakes::resetSingletons();
        } while (std::next_permutation(order.begin(), order.end()));
    }
    void cleanup() { m_fakes.reset(); }

    void firstStartCreatesTheDemoGroupAndShowsTheShortcutsTab()
    {
        MSettings::instance().setIsShowatStart(true); // hidden at launch, but the demo shows the window
        ZimroAppDelegate delegate;
        // Another tab is selected first, so the switch to the Shortcuts tab is actually observed.
        delegate.myMainController()->mainTabs()->setCurrentIndex(MKMainController::NotesTab);
        QVERIFY(delegate.applicationDidFinishLaunching());

        QCOMPARE(rootNames(), QStringList { "Demo Shortcuts" });
        const ShortcutNodeList &demos = MDict::mainContent().first()->childNodes();
        // The demo group's children follow the demoShortcuts list one for one, in the same order.
        QCOMPARE(demos.size(), ZimroAppDelegate::demoShortcuts().size());
        for (int i = 0; i < demos.size(); ++i) {
            const auto &shortcut = *demos.at(i)->representedObject();
            QCOMPARE(shortcut.name(), ZimroAppDelegate::demoShortcuts().at(i).abbreviation);
            QCOMPARE(shortcut.expansion()->string(), ZimroAppDelegate::demoShortcuts().at(i).expansion);
        }
        QCOMPARE(demos.first()->representedObject()->name(), QString(";gm"));
        // The first launch writes the shortcut file, which is what later launches read back.
        QVERIFY(QFile::exists(Path::shortcutPath()));
        QVERIFY(delegate.myMainController()->isVisible());
        QCOMPARE(
            delegate.myMainController()->mainTabs()->currentIndex(), int(MKMainController::ShortcutsTab));
        // The selection scanner is running and the URL scheme's desktop entry has been written.
        QVERIFY(delegate.myMainController()->mainReplaceThread()->scanerIsActive());
        QVERIFY(QFile::exists(UrlSchemeRegistration::desktopEntryPath()));
    }

    // The popup's switch, flipped in the settings, reaches the selection watcher of the running program.
    void popupSwitchReachesTheSelectionWatcher()
    {
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        // The cast relies on the installed Accessibility being the fake one.
        const auto &accessibility = static_cast<FakeAccessibility &>(Platform::get<Accessibility>());
        QVERIFY(!accessibility.isWatchingSelections());
        for (const bool on : { true, false, true }) {
            // The watcher follows the inverse of the menu flag: false turns watching on and true
            // turns it off. Three flips show that every change reaches the watcher, not only the
            // first.
            IOSMenuSettingsHolder::commonHolder().setIsMenuActive(!on);
            QCOMPARE(accessibility.isWatchingSelections(), on);
        }
    }

    void secondStartAddsNothing()
    {
        {
            // The first launch runs in its own scope, so that delegate is destroyed before
            // restart.
            ZimroAppDelegate delegate;
            QVERIFY(delegate.applicationDidFinishLaunching());
        }
        restart();
        MSettings::instance().setIsShowatStart(true);
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        QCOMPARE(rootNames(), QStringList { "Demo Shortcuts" });
        // There are still exactly five demo shortcuts, so the group was neither rebuilt nor added
        // to.
        QCOMPARE(MDict::mainContent().first()->childNodes().size(), 5);
        // Without the demo to show, the window stays hidden at launch.
        QVERIFY(!delegate.myMainController()->isVisible());
    }

    void shortcutFileWithoutTheDemoGroupGetsNone()
    {
        // A tree without the demo group is saved, and the restart makes the delegate read it back
        // as a returning user's file.
        MDict::instance().setMyShortcuts(
            ShortcutNodeList { ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Mine", 0, {})) });
        QVERIFY(MDict::instance().saveDictionary(Path::shortcutPath()).ok());
        restart();
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        QCOMPARE(rootNames(), QStringList { "Mine" });
    }

    void firstStartCreatesTheDemoScripts()
    {
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        // They come once the storages have been read, after the engine's start.
        QTRY_VERIFY(StorageRegistry::sharedRegistry().isLoaded());
        const QList<StringStoragePtr> storages
            = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType);
        QCOMPARE(storages.size(), 1);
        QCOMPARE(storages.first()->storageName(), ZimroAppDelegate::DemoScriptsStorageName);
        // Scripts are compared by name, so the order of the storage's items does not matter.
        QMap<QString, QString> languages; // name -> language
        for (const StorageItemPtr &item : storages.first()->storageDescription()) {
            const auto script = item.dynamicCast<ScriptDescription>();
            QVERIFY(script);
            QVERIFY(script->script().value_or(QString()).contains("@"));
            languages.insert(script->name().value_or(QString()), script->languageType());
        }
        QMap<QString, QString> expected;
        for (const ZimroAppDelegate::DemoScript &demo : ZimroAppDelegate::demoScripts())
            expected.insert(demo.name, demo.languageType);
        QCOMPARE(languages, expected);
        // This check also makes sure the expected map is not empty.
        QCOMPARE(expected.value("exemailspy"), QString("Python"));
    }

    void demoScriptsGoIntoTheirOwnStorageBesideTheUsers()
    {
        // The user's own scripts storage exists before launch and must stay empty, because the
        // demos get a storage of their own.
        const StringStoragePtr own
            = StorageRegistry::sharedRegistry().createStorageWithName("Shell", StringStorage::ScriptsType);
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        const StringStoragePtr demo = StorageRegistry::sharedRegistry().storageWithName(
            ZimroAppDelegate::DemoScriptsStorageName, StringStorage::ScriptsType);
        QVERIFY(demo);
        QCOMPARE(demo->storageDescription().size(), ZimroAppDelegate::demoScripts().size());
        QVERIFY(own->storageDescription().isEmpty());
    }

    void demoScriptsComeBackOnlyWhenTheirStorageIsGone()
    {
        {
            ZimroAppDelegate delegate;
            QVERIFY(delegate.applicationDidFinishLaunching());
            QTRY_VERIFY(StorageRegistry::sharedRegistry().isLoaded());
        }
        restart();
        {
            ZimroAppDelegate delegate;
            QVERIFY(delegate.applicationDidFinishLaunching());
            QTRY_VERIFY(StorageRegistry::sharedRegistry().isLoaded());
            const auto storages
                = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType);
            // On the second launch the one storage still holds each demo exactly once. It is then
            // removed so the third launch has to recreate it.
            QCOMPARE(storages.size(), 1);
            QCOMPARE(storages.first()->storageDescription().size(), ZimroAppDelegate::demoScripts().size());
            StorageRegistry::sharedRegistry().removeStorageWithName(
                ZimroAppDelegate::DemoScriptsStorageName, StringStorage::ScriptsType);
        }
        restart();
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        QTRY_VERIFY(StorageRegistry::sharedRegistry().isLoaded());
        const auto storages = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType);
        QCOMPARE(storages.size(), 1);
        QCOMPARE(storages.first()->storageDescription().size(), ZimroAppDelegate::demoScripts().size());
    }

    // Our demo scripts print the addresses of the text in the file they are given.
    void demoScriptExtractsAddresses_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<QString>("interpreter");
        QTest::newRow("Python") << ":/demoscripts/extract_emailsPyt.py"
                                << "python3";
        QTest::newRow("Perl") << ":/demoscripts/extract_emailsPerl.pl"
                              << "perl";
        QTest::newRow("Ruby") << ":/demoscripts/extract_emailsRub.rb"
                              << "ruby";
        QTest::newRow("PHP") << ":/demoscripts/extract_emailsPhp.php"
                             << "php";
    }

    void demoScriptExtractsAddresses()
    {
        QFETCH(QString, resource);
        QFETCH(QString, interpreter);
        // An empty result means the interpreter is not on the PATH, and the row is skipped instead
        // of failing.
        const QString program = QStandardPaths::findExecutable(interpreter);
        if (program.isEmpty())
            QSKIP("The interpreter is not installed");
        {
            ZimroAppDelegate delegate; // makes the resources reachable
        }
        QTemporaryDir dir;
        // The interpreter needs a real file, so the script is copied out of the resource system.
        QVERIFY(QFile::copy(resource, dir.filePath("script")));
        QFile input(dir.filePath("input.txt"));
        QVERIFY(input.open(QIODevice::WriteOnly));
        // The input holds two addresses and a bare @nobody. The expected output lists only the two
        // addresses, one per line and in input order.
        input.write("Write to ann.lee@example.org, or to <bo+list@mail.example.co>; not to @nobody.\n");
        input.close();
        QProcess process;
        process.start(program, { dir.filePath("script"), input.fileName() });
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(
            process.readAllStandardOutput(), QByteArray("ann.lee@example.org\nbo+list@mail.example.co\n"));
    }

    void closingHidesTheWindowAndAReopenFromAnotherStartShowsIt()
    {
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        MKMainController *window = delegate.myMainController();
        QVERIFY(window->isVisible());
        window->close();
        QVERIFY(!window->isVisible());

        QDir().mkpath(AppFolders::applicationSupport());
        // The socket lives in the application support folder, which is created just before.
        const QString name = QDir(AppFolders::applicationSupport()).filePath("test.socket");
        SingleInstance running(name);
        QVERIFY(running.listen());
        connect(&running, &SingleInstance::reopenRequested, &delegate, &ZimroAppDelegate::reopen);
        // A second instance with the same name stands for another launch asking the running one to
        // reopen. Delivery goes through socket events, so the visibility check waits.
        QVERIFY(SingleInstance(name).sendToRunning(SingleInstance::ReopenRequest));
        QTRY_VERIFY(window->isVisible());
    }

    // The backups are the delegate's: one due at start runs, and tells what it found, before anyone
    // opens the Settings tab.
    void dueBackupRunsWithoutTheBackupPane()
    {
        // A daily schedule with the last backup one day ago is due. With no items chosen, the run
        // reports an error alert.
        BackupChoices::chooseSchedule(BackupSchedule::Daily);
        BackupChoices::chooseTarget(BackupTarget::GoogleDrive);
        BackupChoices::chooseItems({});
        m_fakes->defaults->setValue(BackupSchedule::BackupDateKey, QDateTime::currentDateTime().addDays(-1));
        ZimroAppDelegate delegate;
        QTRY_COMPARE(m_fakes->alerts->titlesAndTexts(), QStringList("Error: No backup option is selected"));
        // No BackupPane was ever created, so the backup ran entirely from the delegate.
        QVERIFY(!delegate.myMainController()->findChild<BackupPane *>());
    }

    void refusedTrustQuitsWithoutTheLaterSteps()
    {
        m_fakes->trust->setTrusted(false);
        ZimroAppDelegate delegate;
        QVERIFY(!delegate.applicationDidFinishLaunching());
        // Exactly one alert is shown, and the steps after the trust check are skipped: no scanner,
        // no desktop entry, no shortcut tree.
        QCOMPARE(m_fakes->alerts->shown().size(), 1);
        QVERIFY(!delegate.myMainController()->mainReplaceThread()->scanerIsActive());
        QVERIFY(!QFile::exists(UrlSchemeRegistration::desktopEntryPath()));
        QVERIFY(MDict::mainContent().isEmpty());

        // Answering the alert's first button must make the program quit with code 0.
        QVERIFY(runUntilQuit([&] { m_fakes->alerts->answer(0); }));
        // Nothing was saved: a later start with trust still makes the demo group.
        QVERIFY(!QFile::exists(Path::shortcutPath()));
    }

    void quitSignalsSaveTheShortcutTreeAndTheSettings_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGHUP") << SIGHUP;
    }

    void quitSignalsSaveTheShortcutTreeAndTheSettings()
    {
        QFETCH(int, signal);
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        // The test waits for the paster so the engine is fully running when the signal arrives.
        QTRY_VERIFY(delegate.myMainController()->mainReplaceThread()->paster());
        ShortcutNodeList roots = MDict::mainContent();
        roots.append(ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Added", 0, {})));
        MDict::instance().setMyShortcuts(roots);
        MSettings::instance().setClipsSize(77);

        // The signal is raised from inside the event loop. Its handling must save and then quit
        // with code 0.
        QVERIFY(runUntilQuit([signal] { std::raise(signal); }));
        QVERIFY(!delegate.myMainController()->mainReplaceThread()->scanerIsActive());
        // On quit the scanner stops and the paster is cleared.
        QCOMPARE(delegate.myMainController()->mainReplaceThread()->paster(), nullptr);

        // After the restart, the saved tree and settings are read back: the added group follows
        // the demo group, and clips size is 77.
        restart();
        QCOMPARE(rootNames(), (QStringList { "Demo Shortcuts", "Added" }));
        QCOMPARE(MSettings::instance().clipsSize(), 77);
    }

    // The backup pane's choices and other settings that no window saves were kept only at a clean quit:
    // a crash lost them. They reach the store's file while the program runs, with nothing else saved.
    void aSettingsChangeReachesTheDiskWithoutAQuit()
    {
        // A real property-list store is installed, so settings writes reach a file on disk.
        Platform::install<KeyValueStore>(std::make_unique<PlistKeyValueStore>());
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        const QString file = AppFolders::preferences() + PlistKeyValueStore::FileName;
        MSettings::instance().setBgoogleBack(true);
        MSettings::instance().setBlocalBack(false);
        // Each call rereads the file. A missing or unreadable file gives an invalid QVariant, so
        // the check keeps waiting.
        const auto stored = [&file](const QString &key) {
            const PropertyList::ReadResult read = PropertyList::readFile(file);
            return read.ok() ? read.value.value<OrderedDict>().value(key) : QVariant();
        };
        // The write may reach the file after a delay, so the test waits up to five seconds.
        QTRY_COMPARE_WITH_TIMEOUT(stored("dgoogleBack"), QVariant(true), 5000);
        QCOMPARE(stored("dlocalBack"), QVariant(false));
    }

    void unreadableShortcutFileSurvivesTheQuit()
    {
        QDir().mkpath(AppFolders::preferences());
        const QByteArray unreadable = "not a property list of ours";
        QFile file(Path::shortcutPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(unreadable);
        file.close();

        // Both warnings are expected, and the test fails if either is missing.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Cannot read the shortcuts of "));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Moved the unreadable property list "));
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        // The quit goes through the event loop so that the quit path's saving runs.
        QVERIFY(runUntilQuit([] { QCoreApplication::quit(); }));

        bool kept = false;
        // The moved copy may have any name in the preferences folder. Any file whose bytes equal
        // the original content counts as kept.
        for (const QFileInfo &info : QDir(AppFolders::preferences()).entryInfoList(QDir::Files)) {
            QFile candidate(info.filePath());
            QVERIFY(candidate.open(QIODevice::ReadOnly));
            kept = kept || candidate.readAll() == unreadable;
        }
        QVERIFY(kept);
    }
};

TALLOWFEN_TEST_MAIN(ZimroAppDelegateTest)
#include "tst_zimroappdelegate.moc"
