#include "ZimroAppDelegate.h"

#include "backup/BackupService.h"
#include "engine/ClipboardHistoryManager.h"
#include "engine/Engine.h"
#include "engine/GlobalTextSelectionObserver.h"
#include "engine/RegistryStoredItems.h"
#include "engine/ReplaceThrade.h"
#include "engine/SettingsEngineEnvironment.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "model/EKReminderStoreHolder.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/ModelObjects.h"
#include "model/Path.h"
#include "model/ReminderAlarms.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "model/StringsRegistry.h"
#include "platform/linux/QuitOnSignals.h"
#include "ui/popup/SelectionPopup.h"
#include "ui/settings/ProgressSheet.h"
#include "ui/shell/CharacterMapOpener.h"
#include "ui/shell/CrashLog.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/ServiceProvider.h"
#include "ui/shell/UrlSchemeRegistration.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/statusitem/StatusItemControl.h"
#include "ui/storagetabs/ClipSharing.h"
#include "web/DropboxRedirect.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSessionManager>
#include <QSysInfo>
#include <QTabWidget>
#include <QTimer>

const QList<ZimroAppDelegate::DemoShortcut> &ZimroAppDelegate::demoShortcuts()
{
    static const QList<DemoShortcut> shortcuts = {
        { QStringLiteral(";gm"), QStringLiteral("Good morning!") },
        { QStringLiteral(";ty"), QStringLiteral("Thank you!") },
        { QStringLiteral(";cu"), QStringLiteral("See you later!") },
        { QStringLiteral(";wt"), QStringLiteral("One moment please!") },
        { QStringLiteral(";sos"), QStringLiteral("Please, help me!") },
    };
    return shortcuts;
}

const QList<ZimroAppDelegate::DemoScript> &ZimroAppDelegate::demoScripts()
{
    static const QList<DemoScript> scripts = {
        { QStringLiteral(":/demoscripts/Swift.swft"), QStringLiteral("exemailSw"), QStringLiteral("Swift") },
        { QStringLiteral(":/demoscripts/extract_emailsAp.scpt"), QStringLiteral("exemailsAp"),
            QStringLiteral("AppleScript") },
        { QStringLiteral(":/demoscripts/extract_emailsRub.rb"), QStringLiteral("exemailsrb"),
            QStringLiteral("Ruby") },
        { QStringLiteral(":/demoscripts/extract_emailsPerl.pl"), QStringLiteral("exemailspl"),
            QStringLiteral("Perl") },
        { QStringLiteral(":/demoscripts/extract_emailsPhp.php"), QStringLiteral("exemailsph"),
            QStringLiteral("PHP") },
        { QStringLiteral(":/demoscripts/extract_emailsPyt.py"), QStringLiteral("exemailspy"),
            QStringLiteral("Python") },
    };
    return scripts;
}

// The demo scripts are built into this library, which the linker would drop unless asked for.
static void initDemoScripts()
{
    Q_INIT_RESOURCE(demoscripts);
}

// The model's objects in use, all made now. The storages are read once the engine runs.
static std::unique_ptr<ModelObjects> makeModelObjects()
{
    std::unique_ptr<ModelObjects> objects = ModelObjects::takeOver();
    objects->makeAll();
    return objects;
}

ZimroAppDelegate::ZimroAppDelegate(QObject *parent)
    : QObject(parent)
    , m_model(makeModelObjects())
    , m_engine(new Engine(std::make_unique<SettingsEngineEnvironment>(), this))
    , m_backupSheet(std::make_unique<ProgressSheet>())
    , m_backups(new BackupService(*m_backupSheet, this))
    , m_quitOnSignals(new QuitOnSignals(this))
    , m_settingsSave(new QTimer(this))
    , m_serviceProvider(new ServiceProvider(this))
    , m_dropboxRedirect(std::make_shared<DropboxRedirect>())
{
    m_engine->addStoredItemHandlers(std::make_shared<RegistryStoredItems>());
    m_settingsSave->setSingleShot(true);
    m_settingsSave->setInterval(SettingsSaveDelayMs);
    connect(m_settingsSave, &QTimer::timeout, this, [] { MSettings::saveSettings(); });
    connect(&m_model->settings(), &MSettings::changed, this, &ZimroAppDelegate::saveSettingsSoon);
    connect(&m_engine->starter().replaceThread(), &ReplaceThrade::engineStarted, this, [this] {
        qCInfo(lcUi, "%s", EngineRunningLog);
        // With the keyboard served, the storages (thousands of clips, maybe) are read in the background.
        m_model->storages().startLoading();
    });
    // The keyboard is served before the window and its tabs are built, which takes longer than the
    // engine's start. A desktop that refuses the engine starts nothing here: the launch tells why.
    m_engine->starter().start();
    m_myMainController = std::make_unique<MKMainController>(*m_engine, *m_backups);
    m_backupSheet->setWindow(m_myMainController.get());
    // After the window, so a backup already due shows its progress over it.
    m_backups->startScheduler();
    connectEngine(*m_engine, *m_myMainController);
    connectShortcuts(m_model->dictionary(), *m_myMainController);
    m_selectionPopup = new SelectionPopup(this);
    connectSelectionPopup(m_engine->commonObserver(), *m_selectionPopup, *m_myMainController,
        *new ClipSharing(*m_engine, this));
    // The user types the new shortcut's abbreviation at once.
    ShortcutsTabPage *shortcutsTab = m_myMainController->shortcutsTab();
    connect(m_serviceProvider, &ServiceProvider::shortcutCreated, shortcutsTab,
        [shortcutsTab](const std::shared_ptr<ShortcutTreeNode> &shortcut) {
            shortcutsTab->insertShortcutCreated(shortcut);
            shortcutsTab->replaceTextField()->setFocus();
        });
    // A Dropbox sign-in's answer may come back as a URL handed to the program.
    setDropboxRedirect(m_backups->cloud().sharedDropbox());
    connectSwitches(m_model->menuSettings(), *m_engine);
    m_myMainController->installEventFilter(this);
    connect(m_myMainController.get(), &MKMainController::terminationRequested, this,
        &ZimroAppDelegate::terminate);
    connect(qApp, &QCoreApplication::aboutToQuit, this, &ZimroAppDelegate::applicationWillTerminate);
    // The session may still be cancelled: save, but do not quit yet.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { saveData(); });
}

void ZimroAppDelegate::connectSwitches(IOSMenuSettingsHolder &switches, Engine &engine)
{
    connect(&switches, &IOSMenuSettingsHolder::changed, &engine, [&engine](const QString &key) {
        if (key == IOSMenuSettingsHolder::IsActiveKey)
            engine.selectionPopupSwitched();
    });
}

void ZimroAppDelegate::connectEngine(Engine &engine, MKMainController &window)
{
    connect(&engine, &Engine::hideWindowRequested, &window, &MKMainController::hideWindow);
    connect(
        &engine, &Engine::shortcutCreated, window.shortcutsTab(), &ShortcutsTabPage::insertShortcutCreated);
    connect(&engine, &Engine::clipRecorded, window.statusItem(), &StatusItemControl::setClipCount);
    connect(&engine, &Engine::emojiPaletteRequested, &window, [] { CharacterMapOpener::open(); });
}

void ZimroAppDelegate::connectShortcuts(MDict &dictionary, MKMainController &window)
{
    connect(&dictionary, &MDict::expansionMadeStyled, &window, &MKMainController::darkModeChanged);
}

void ZimroAppDelegate::connectSelectionPopup(GlobalTextSelectionObserver &observer, SelectionPopup &popup,
    MKMainController &window, ClipSharing &sharing)
{
    using Observer = GlobalTextSelectionObserver;
    connect(&observer, &Observer::menuRequested, &popup, &SelectionPopup::show);
    connect(&observer, &Observer::shortcutCreated, window.shortcutsTab(),
        &ShortcutsTabPage::insertShortcutCreated);
    connect(&observer, &Observer::noteRequested, &window, &MKMainController::addNote);
    connect(&observer, &Observer::scriptRequested, &window, &MKMainController::addScript);
    connect(&observer, &Observer::reminderRequested, &window, &MKMainController::addReminder);
    connect(&observer, &Observer::tweetRequested, &sharing, &ClipSharing::shareOnTwitter);
    connect(&observer, &Observer::facebookShareRequested, &sharing, &ClipSharing::shareOnFacebook);
}

ZimroAppDelegate::~ZimroAppDelegate()
{
    m_myMainController->removeEventFilter(this);
    m_myMainController.reset();
    // The last made first: what uses the engine goes before it.
    while (!children().isEmpty())
        delete children().constLast();
}

bool ZimroAppDelegate::applicationDidFinishLaunching()
{
    CrashLog::start();
    if (!m_myMainController->initController())
        return false;
    m_passedTrust = true;
    ouputRunningInfo();
    m_urlSchemes = new UrlSchemeRegistration(this);
    m_urlSchemes->checkEditorAssignments();
    m_engine->clipPoller().startTracking();
    if (!Path::pathExists(Path::shortcutPath()))
        addDemoShortcuts();
    if (!Path::pathExists(Path::scriptPath()))
        m_model->storages().whenLoaded(this, [this] { addDemoScripts(); });
    m_engine->commonObserver().setup();
    startReminderAlarms();
    emit launchFinished();
    return true;
}

void ZimroAppDelegate::startReminderAlarms()
{
    EKReminderStoreHolder &reminders = m_myMainController->reminderStore();
    m_reminderAlarms = new ReminderAlarms(reminders, this);
    connect(m_reminderAlarms, &ReminderAlarms::reminderOpenRequested, m_myMainController.get(),
        &MKMainController::showReminder);
    // Alarms missed while the program was not running fire once this first fetch answers.
    reminders.fetchReminders();
}

void ZimroAppDelegate::terminate()
{
    QCoreApplication::quit();
}

bool ZimroAppDelegate::applicationShouldHandleReopen(bool hasVisibleWindows)
{
    if (!hasVisibleWindows)
        m_myMainController->showWindow();
    return true;
}

void ZimroAppDelegate::reopen()
{
    applicationShouldHandleReopen(m_myMainController->isVisible());
}

void ZimroAppDelegate::handleAppleEvent(const QString &url)
{
    qCInfo(lcUi, "URL handed over: %s", qPrintable(URLHandlerCommand::redacted(url)));
    if (m_dropboxRedirect->handleRedirect(QUrl(url)))
        return;
    follow(URLHandlerCommand::handleOwnScheme(url, UrlSchemeRegistration::schemes()));
}

void ZimroAppDelegate::performUrlCommand(const QString &url)
{
    follow(URLHandlerCommand::performDefaultImplementation(url));
}

void ZimroAppDelegate::follow(const URLHandlerCommand::Request &request)
{
    switch (request.kind) {
    case URLHandlerCommand::Request::Activate:
        m_myMainController->showWindow();
        break;
    case URLHandlerCommand::Request::PostToken:
        // Handed on as it came; nothing keeps it.
        NotificationCenter::defaultCenter().post(URLHandlerCommand::OAuthTokenNotification, &request.token);
        break;
    case URLHandlerCommand::Request::Nothing:
        break;
    }
}

void ZimroAppDelegate::setDropboxRedirect(std::shared_ptr<DropboxRedirect> redirect)
{
    m_dropboxRedirect = redirect ? std::move(redirect) : std::make_shared<DropboxRedirect>();
}

bool ZimroAppDelegate::windowShouldClose(QWidget *window)
{
    if (window != m_myMainController.get())
        return true;
    m_myMainController->hideWindow();
    return false;
}

bool ZimroAppDelegate::eventFilter(QObject *watched, QEvent *event)
{
    // Only the user's close (from the window's close button) is answered here. The application's quit
    // closes every window first and gives up when one refuses, so a refusal then would keep it running.
    if (event->type() == QEvent::Close && event->spontaneous() && watched == m_myMainController.get()) {
        if (!windowShouldClose(m_myMainController.get())) {
            event->ignore();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ZimroAppDelegate::saveData()
{
    if (!m_passedTrust)
        return;
    const Result<void> saved = m_model->dictionary().saveDictionary(Path::shortcutPath());
    if (!saved.ok())
        qCWarning(lcUi) << "The shortcut file was not saved:" << saved.error();
    MSettings::saveSettings();
}

// Later changes do not put the save off, so a stream of them cannot keep the first from the disk.
void ZimroAppDelegate::saveSettingsSoon(const QString &key)
{
    if (key != MSettings::ClipsBytesKey && !m_settingsSave->isActive())
        m_settingsSave->start();
}

void ZimroAppDelegate::applicationWillTerminate()
{
    // Ends the engine thread (waiting a bounded time), then saves the shortcut tree and the settings.
    m_engine->starter().stop();
    saveData();
    // The last clips may still be on their way to the storages archive.
    m_model->storages().flush();
}

void ZimroAppDelegate::addDemoShortcuts()
{
    MDict &dict = m_model->dictionary();
    if (MDict::DemoShortCutsExists()) {
        qCInfo(lcUi, "%s", DemoShortcutsExistLog);
        return;
    }
    qCInfo(lcUi, "%s", DemoShortcutsAddLog);
    auto group = ShortcutNode::create(
        ShortcutTreeNode::nodeDataGroup(MDict::DemoGroupName, ShortcutTreeNode::AllApps, {}));
    for (const DemoShortcut &demo : demoShortcuts())
        group->appendChild(
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(demo.abbreviation, demo.expansion)));
    dict.insertNode(group, nullptr, dict.myShortcuts().size());
    // Kept at once, so a later start finds the file even if this one never ends cleanly.
    const Result<void> saved = dict.saveDictionary(Path::shortcutPath());
    if (!saved.ok())
        qCWarning(lcUi) << "The demo shortcuts were not saved:" << saved.error();
    m_myMainController->showWindow();
    m_myMainController->mainTabs()->setCurrentIndex(MKMainController::ShortcutsTab);
}

void ZimroAppDelegate::addDemoScripts()
{
    StorageRegistry &registry = m_model->storages();
    const bool exists = registry.createDemoStorage(DemoScriptsStorageName, StringStorage::ScriptsType);
    qCInfo(lcUi, AddDemoScriptsLog, exists ? 1 : 0);
    if (exists)
        return;
    // The scripts go into the new storage, even when the user already has other script types.
    const StringStoragePtr storage
        = registry.createStorageWithName(DemoScriptsStorageName, StringStorage::ScriptsType);
    if (!storage)
        return;
    initDemoScripts();
    for (const DemoScript &demo : demoScripts()) {
        QFile file(demo.resource);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QSharedPointer<ScriptDescription> script
            = StringsRegistry::createDescriptionWithScript(file.readAll(), storage->storagePath());
        script->setName(demo.name);
        script->setLanguageType(demo.languageType);
        storage->insertScriptDescription(script);
    }
}

QString ZimroAppDelegate::systemVersion()
{
    return QSysInfo::prettyProductName();
}

void ZimroAppDelegate::ouputRunningInfo()
{
    const QString system = QStringLiteral("%1 (%2)").arg(systemVersion(), QSysInfo::currentCpuArchitecture());
    qCInfo(lcUi, RunningInfoLog, qPrintable(QCoreApplication::applicationName()),
        qPrintable(QCoreApplication::applicationVersion()), qPrintable(system));
}
