#pragma once

#include "ui/shell/MKMainWindow.h"
#include "ui/widgets/LazyPage.h"

#include <QPointer>

class BackupService;
class CustomWindow;
class EKReminderStoreHolder;
class Engine;
class NewShortcutFromClipboard;
class ReplaceThrade;
class QTabWidget;
class RDict;
class SettingsTabController;
class ShortcutSearchField;
class ShortcutTabTools;
class ShortcutsTabPage;
class SnippetInsertMenu;
class StatusItemControl;
class SuggestionMail;
class TwoListTabController;

// The main window: it composes its six tab pages (four of them built when
// first shown), the status item it puts into the tray, the suggestion mail
// its menu opens, the size kept for each
// tab and the flow that turns the clipboard into a new shortcut, and starts
// the engine.
class MKMainController : public MKMainWindow
{
    Q_OBJECT

public:
    enum MainTabIndex { ShortcutsTab = 0, ClipsTab, NotesTab, ScriptsTab, RemindersTab, SettingsTab };

    static inline const QString AppVersionNoKey = QStringLiteral("AppVersionNo");
    static inline const QString RemindersLabel = QStringLiteral("Reminders");
    static inline const QString PrimarySplitName = QStringLiteral("ShortCut SplitView");
    static inline const QString SecondarySplitName = QStringLiteral("ShortCut SubSplitView");
    static inline const QString TrustRefusedTitle = QStringLiteral("Tallowfen cannot work on this desktop");
    static inline const QString TrustRefusedText = QStringLiteral(
        "Tallowfen needs an X11 desktop whose X server offers the RECORD and XTEST extensions: it uses them "
        "to see what you type and to type the expansions for you. This desktop does not offer them (a "
        "Wayland session without X11, for example), so Tallowfen will quit now.");

    // Builds the window and the status menu and shows the feature entries as the switches say.
    // The engine is started by initController(); the Settings tab shows and runs `backups`, which
    // outlive the window.
    MKMainController(Engine &engine, BackupService &backups, QWidget *parent = nullptr);
    ~MKMainController() override;

    QTabWidget *mainTabs() const { return m_mainTabs; }
    ShortcutsTabPage *shortcutsTab() const { return m_shortcutsTab; }
    SettingsTabController *settingsTab() const { return m_settingsTab; }
    // The engine thread; it runs from initController() on. Null once the engine is gone.
    ReplaceThrade *mainReplaceThread() const;

    // Null once it is gone.
    StatusItemControl *statusItem() const;
    // The reminder store and the tree the Reminders tab shows of it.
    EKReminderStoreHolder &reminderStore() const { return *m_reminderStore; }
    RDict &reminderTree() const { return *m_reminderTree; }
    // Shows the window on the Reminders tab with the reminder of the uid chosen; any one when empty.
    void showReminder(const QString &uid);

    // Asks for trust and starts the engine. False when trust is refused: an
    // alert says why and, once it is dismissed, terminationRequested() is sent.
    bool initController();

    // A note or a script of the text, in the group or type chosen in its tab (the first one while that
    // tab was never shown); the window shows the tab.
    void addNote(const QString &text);
    void addScript(const QString &text);
    // A saved reminder of the text in the list chosen in the Reminders tab; the window shows the tab.
    void addReminder(const QString &text);

    // Colours the styled expansion editor for a dark or light palette.
    void darkModeChanged();

    void reloadLocalization() override;

signals:
    void terminationRequested();

protected:
    void changeEvent(QEvent *event) override;

private:
    // Shows the window on the tab.
    void showTab(MainTabIndex tab);
    void buildTabs(BackupService &backups);
    // A tab whose page `make` builds when the tab is first shown.
    LazyPage *addLazyTab(LazyPage::Maker make);
    QWidget *makeClipsTab();
    QWidget *makeNotesTab();
    QWidget *makeScriptsTab();
    QWidget *makeRemindersTab();
    void connectStorageTab(TwoListTabController &tab, MainTabIndex index);
    void connectStatusSubmenus(Engine &engine);
    bool refuseToRun();
    void openFirstRun();
    void openAbout();
    void observeNotifications();
    void observeTabRequests();
    void buildEditorControls();

    QTabWidget *m_mainTabs = nullptr;
    ShortcutsTabPage *m_shortcutsTab = nullptr;
    LazyPage *m_clipsTab = nullptr;
    LazyPage *m_notesTab = nullptr;
    LazyPage *m_scriptsTab = nullptr;
    LazyPage *m_remindersTab = nullptr;
    RDict *m_reminderTree = nullptr;
    EKReminderStoreHolder *m_reminderStore = nullptr;
    SettingsTabController *m_settingsTab = nullptr;
    QPointer<StatusItemControl> m_statusItem;
    SuggestionMail *m_suggestionMail = nullptr;
    NewShortcutFromClipboard *m_fromClipboard = nullptr;
    QPointer<Engine> m_engine;
    SnippetInsertMenu *m_insertMenu = nullptr;
    ShortcutSearchField *m_searchField = nullptr;
    ShortcutTabTools *m_tabTools = nullptr;
    // Open About windows close themselves on a click; the rest go with us.
    QList<QPointer<CustomWindow>> m_aboutWindows;
};
