#pragma once

#include "ui/shell/URLHandlerCommand.h"

#include <QObject>
#include <memory>

class BackupService;
class ClipSharing;
class DropboxRedirect;
class Engine;
class GlobalTextSelectionObserver;
class IOSMenuSettingsHolder;
class MDict;
class MKMainController;
class ModelObjects;
class ProgressSheet;
class QuitOnSignals;
class QTimer;
class ReminderAlarms;
class SelectionPopup;
class ServiceProvider;
class UrlSchemeRegistration;

// Runs the program's launch, answers a reopen and the closing of the main
// window, makes the demo content of a first start, and saves the data on
// every way out: quit, SIGINT, SIGTERM, SIGHUP and the end of the session.
class ZimroAppDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *DemoShortcutsExistLog
        = "Demo shortcuts already exists, not adding the new ones";
    static constexpr const char *DemoShortcutsAddLog = "Demo shortcuts do not exist, adding the new ones";
    static constexpr const char *RunningInfoLog = "%s v%s is running on %s";
    // Logged once the engine listens to the keyboard.
    static constexpr const char *EngineRunningLog = "Expansion engine running";

    // A change of the settings reaches the disk this long after it, with those made meanwhile.
    static constexpr int SettingsSaveDelayMs = 1000;

    static inline const QString DemoScriptsStorageName = QStringLiteral("DemoScripts");
    static constexpr const char *AddDemoScriptsLog = "addDemoScripts %d";

    struct DemoShortcut
    {
        QString abbreviation;
        QString expansion;
    };
    static const QList<DemoShortcut> &demoShortcuts();

    // A script of our own, read from the program's resources.
    struct DemoScript
    {
        QString resource;
        QString name;
        QString languageType;
    };
    static const QList<DemoScript> &demoScripts();

    // Makes the model's objects, starts the engine, makes the backups, then makes the main window and
    // its controller, and hooks the quit paths.
    explicit ZimroAppDelegate(QObject *parent = nullptr);
    // Destroys what it made in the reverse order: the window, the engine and the other parts, then the
    // model's objects.
    ~ZimroAppDelegate() override;

    MKMainController *myMainController() const { return m_myMainController.get(); }
    Engine &engine() const { return *m_engine; }
    // The backups and cloud accounts, which run from start whether the Backup pane is ever built or not.
    BackupService &backups() const { return *m_backups; }
    // Makes shortcuts of the text selected in other programs.
    ServiceProvider &serviceProvider() const { return *m_serviceProvider; }
    // The selection popup's windows, which show what the selection watcher offers.
    SelectionPopup &selectionPopup() const { return *m_selectionPopup; }

    // The launch steps, in order. False when trust was refused: the launch
    // stopped there and the program quits once the user has read why.
    bool applicationDidFinishLaunching();
    // The user opened the running program again; shows the window when none is visible.
    bool applicationShouldHandleReopen(bool hasVisibleWindows);
    // A later start asked this one to come forward.
    void reopen();
    // A URL handed over by a later start or the desktop: the Dropbox sign-in looks at it first, then the
    // handling of the program's own schemes.
    void handleAppleEvent(const QString &url);
    // The URL command of a later start (--open-url): the own schemes only.
    void performUrlCommand(const QString &url);
    // What answers the Dropbox sign-in; null gives back the one that declines every URL.
    void setDropboxRedirect(std::shared_ptr<DropboxRedirect> redirect);
    // The main window only hides; other windows close.
    bool windowShouldClose(QWidget *window);
    // Stops the engine, then saves the shortcut tree and the settings.
    void applicationWillTerminate();

    void addDemoShortcuts();
    // Makes the "DemoScripts" storage with the demo scripts when it does not exist.
    void addDemoScripts();

    // Connects what the engine reports to the window and its status item. Each connection ends with
    // whichever side goes first, so they may be destroyed in any order.
    static void connectEngine(Engine &engine, MKMainController &window);
    // Connects what the shortcut dictionary reports to the window, in the same way.
    static void connectShortcuts(MDict &dictionary, MKMainController &window);
    // Tells the engine when the switches it follows change, in the same way.
    static void connectSwitches(IOSMenuSettingsHolder &switches, Engine &engine);
    // Connects the selection watcher to the popup it asks for, and what the popup's buttons ask of the
    // windows, in the same way; a share goes through `sharing`.
    static void connectSelectionPopup(GlobalTextSelectionObserver &observer, SelectionPopup &popup,
        MKMainController &window, ClipSharing &sharing);

    static QString systemVersion();
    static void ouputRunningInfo();

signals:
    // The launch ran to its end: the engine runs and the demo content exists.
    void launchFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Alarms of reminders fire from the end of the launch on, while the program runs.
    void startReminderAlarms();
    void saveData();
    // Arranges a save of every setting unless one is pending: a change that no window saves (the
    // backup choices, say) is kept on disk within a second, not only at a clean quit.
    void saveSettingsSoon(const QString &key);
    void terminate();
    void follow(const URLHandlerCommand::Request &request);

    // Made first and destroyed last: everything else reads and changes them.
    std::unique_ptr<ModelObjects> m_model;
    // A child: it outlives the window, which holds it only weakly.
    Engine *m_engine = nullptr;
    // Shows the backups' progress over the main window; it outlives them.
    std::unique_ptr<ProgressSheet> m_backupSheet;
    // A child made before the window, whose Settings tab uses it, and so destroyed after it.
    BackupService *m_backups = nullptr;
    std::unique_ptr<MKMainController> m_myMainController;
    QuitOnSignals *m_quitOnSignals = nullptr;
    QTimer *m_settingsSave = nullptr;
    UrlSchemeRegistration *m_urlSchemes = nullptr;
    ServiceProvider *m_serviceProvider = nullptr;
    SelectionPopup *m_selectionPopup = nullptr;
    // Shared with whoever made it, so either may go first.
    std::shared_ptr<DropboxRedirect> m_dropboxRedirect;
    ReminderAlarms *m_reminderAlarms = nullptr;
    // Data is saved at the end only once the launch has passed the trust check:
    // before it nothing can have changed, and a save would only write an
    // empty shortcut file that keeps the demo shortcuts from ever coming.
    bool m_passedTrust = false;
};
