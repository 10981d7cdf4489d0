/*
 * Builds and wires the main window: the tab pages, the status item and its submenus, the editor
 * controls, and the notification observers through which hot keys and menus reach the window. The
 * constructor builds all of this but starts nothing. initController() then checks accessibility
 * trust, shows or hides the window, runs the first-start steps and starts the engine, refusing to
 * run when trust fails before or during that start. Four pages sit in LazyPage holders:
 * page<...>() builds a page when needed, while builtPage<...>() only looks. showTab() is the
 * common way to the front; it selects a tab by MainTabIndex, which therefore has to match the
 * order of the addTab calls.
 */
#include "MKMainController.h"

#include "engine/Engine.h"
#include "foundation/NotificationCenter.h"
#include "model/EKReminderStoreHolder.h"
#include "model/MSettings.h"
#include "model/RDict.h"
#include "model/StringStorage.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Alerts.h"
#include "platform/UserDefaults.h"
#include "ui/settings/SettingsTabController.h"
#include "ui/shell/AboutWindow.h"
#include "ui/shell/CharacterMapOpener.h"
#include "ui/shell/NewShortcutFromClipboard.h"
#include "ui/shell/SplitDividerBounds.h"
#include "ui/shell/SuggestionMail.h"
#include "ui/shell/TabSizeStore.h"
#include "ui/shortcuts/FoldersController.h"
#include "ui/shortcuts/MKTextFieldFormatter.h"
#include "ui/shortcuts/ShortcutSearchField.h"
#include "ui/shortcuts/ShortcutTabTools.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/shortcuts/SnippetInsertMenu.h"
#include "ui/statusitem/ClipsSubmenuController.h"
#include "ui/statusitem/NotesSubmenuController.h"
#include "ui/statusitem/PerchStatusItem.h"
#include "ui/statusitem/ReminderMenuController.h"
#include "ui/statusitem/StatusItemControl.h"
#include "ui/statusitem/StatusSubmenus.h"
#include "ui/storagetabs/ClipboardsTabController.h"
#include "ui/storagetabs/ClipsTabPage.h"
#include "ui/storagetabs/ListController.h"
#include "ui/storagetabs/NotesTabController.h"
#include "ui/storagetabs/NotesTabPage.h"
#include "ui/storagetabs/ReminderEditor.h"
#include "ui/storagetabs/RemindersTabPage.h"
#include "ui/storagetabs/ScriptsTabController.h"
#include "ui/storagetabs/ScriptsTabPage.h"
#include "ui/widgets/CustomWindow.h"
#include "ui/widgets/DarkAppearance.h"
#include "ui/widgets/FeatureSwitches.h"
#include "ui/widgets/ManualLinks.h"
#include "ui/widgets/ShortcutsMenuController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>

// The pictures are built into this library, which the linker would drop unless asked for.
static void initImages()
{
    Q_INIT_RESOURCE(images);
}

// m_engine is a QPointer, so code that reads it later sees null once the engine has been
// destroyed.
MKMainController::MKMainController(Engine &engine, BackupService &backups, QWidget *parent)
    : MKMainWindow(parent)
    , m_reminderTree(new RDict(this))
    , m_reminderStore(new EKReminderStoreHolder(this))
    , m_engine(&engine)
{
    initImages();
    setWindowTitle(QStringLiteral("Tallowfen"));
    buildTabs(backups);
    // Only the tabs built so far adopt their switches here; each lazy page adopts its switch
    // through addLazyTab when it is built.
    m_settingsTab->featureSwitches()->adoptTabSwitches(m_mainTabs);
    // The status item shows its entries as the switches say from the start.
    m_statusItem = new StatusItemControl(this);
    connect(m_statusItem, &StatusItemControl::windowRequested, this, &MKMainController::showWindow);
    connect(m_statusItem, &StatusItemControl::aboutRequested, this, &MKMainController::openAbout);
    m_suggestionMail = new SuggestionMail(MachineFacts::current(), this);
    connect(m_statusItem, &StatusItemControl::suggestionsRequested, m_suggestionMail,
        &SuggestionMail::showWindow);
    connect(m_statusItem, &StatusItemControl::preferencesRequested, m_settingsTab,
        &SettingsTabController::systemMenuPreference);
    connect(m_statusItem, &StatusItemControl::expansionSwitched, &engine, &Engine::setExpansionEnabled);
    // Both of these steps reach into m_statusItem's menu, so they must run after the status item
    // is created.
    buildEditorControls();
    connectStatusSubmenus(engine);
    new TabSizeStore(*this, *m_mainTabs);
    // Labels are set last because reloadLocalization also touches the insert menu, the search
    // field and the tab tools built just above.
    reloadLocalization();
}

MKMainController::~MKMainController()
{
    // An About window already closed by a click has deleted itself, so its QPointer reads null,
    // and deleting null does nothing.
    for (const QPointer<CustomWindow> &window : std::as_const(m_aboutWindows))
        delete window;
}

ReplaceThrade *MKMainController::mainReplaceThread() const
{
    // This is null whenever m_engine is, because the QPointer clears itself when the engine is
    // destroyed.
    return m_engine ? &m_engine->starter().replaceThread() : nullptr;
}

StatusItemControl *MKMainController::statusItem() const
{
    return m_statusItem;
}

void MKMainController::buildTabs(BackupService &backups)
{
    m_mainTabs = new QTabWidget(this);
    m_mainTabs->setObjectName(QStringLiteral("mainTabs"));
    // The tab bar takes the keyboard itself: through a focus proxy the unnamed tab widget around it
    // would say it has the focus, and a screen reader would announce that in place of the tabs.
    m_mainTabs->setFocusProxy(nullptr);
    m_mainTabs->setFocusPolicy(Qt::NoFocus);
    m_shortcutsTab = new ShortcutsTabPage;
    // Tabs are added in MainTabIndex order: Shortcuts, the four lazy pages, then Settings. showTab
    // and reloadLocalization rely on these positions.
    m_mainTabs->addTab(m_shortcutsTab, QString());
    // Most starts never show the other pages: each is built when it is first shown.
    m_clipsTab = addLazyTab([this] { return makeClipsTab(); });
    m_notesTab = addLazyTab([this] { return makeNotesTab(); });
    m_scriptsTab = addLazyTab([this] { return makeScriptsTab(); });
    m_remindersTab = addLazyTab([this] { return makeRemindersTab(); });
    // Settings is built at once because the constructor and several connections use it right away.
    m_settingsTab = new SettingsTabController(*m_engine, backups);
    m_mainTabs->addTab(m_settingsTab, QString());
    connect(m_settingsTab, &SettingsTabController::shownRequested, this, [this] { showTab(SettingsTab); });
    setCentralWidget(m_mainTabs);
    resize(820, 560);
    SplitDividerBounds::keep(m_shortcutsTab->primary());
    SplitDividerBounds::keep(m_shortcutsTab->secondary());
    // Each of the two member-function pointers is connected in turn, and both show the Shortcuts
    // tab.
    for (auto shown : { &FoldersController::shortcutInserted, &FoldersController::showRequested })
        connect(&m_shortcutsTab->folders(), shown, this, [this] { showTab(ShortcutsTab); });
    // A library file refused in the Settings tab is told of as one dropped on the Shortcuts tab.
    connect(m_settingsTab, &SettingsTabController::shortcutLibraryRefused, this,
        &FoldersController::alertLibraryRefused);
    m_fromClipboard = new NewShortcutFromClipboard(*m_shortcutsTab, this);
    connect(m_fromClipboard, &NewShortcutFromClipboard::shortcutsTabRequested, this,
        [this] { showTab(ShortcutsTab); });
    // The new-note and new-script hot keys build their tab's page when it was never shown.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(MSettings::CreateNewNotesNotification, this,
        [this](const Notification &) { m_notesTab->page<NotesTabPage>()->controller().addItem(); });
    center.addObserver(MSettings::CreateNewScriptNotification, this,
        [this](const Notification &) { m_scriptsTab->page<ScriptsTabPage>()->controller().addItem(); });
    center.addObserver(MSettings::CreateNewReminderNotification, this, [this](const Notification &) {
        m_remindersTab->page<RemindersTabPage>()->controller().addReminder();
    });
    observeTabRequests();
}

// The hot keys and the menus ask for a tab, or for the character palette, by notification.
void MKMainController::observeTabRequests()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Each pair maps a notification name to the tab it brings forward.
    const std::pair<QString, MainTabIndex> tabs[] = {
        { MSettings::OpenShortcutTabNotification, ShortcutsTab },
        { MSettings::OpenClipTabNotification, ClipsTab },
        { MSettings::OpenNoteTabNotification, NotesTab },
        { MSettings::OpenScriptTabNotification, ScriptsTab },
        { MSettings::OpenReminderTabNotification, RemindersTab },
    };
    for (const auto &[name, index] : tabs) {
        const MainTabIndex tab = index; // a lambda of clang before 16 cannot capture a structured binding
        center.addObserver(name, this, [this, tab](const Notification &) { showTab(tab); });
    }
    center.addObserver(MSettings::OpenEmojiCharacterViewNotification, this,
        [](const Notification &) { CharacterMapOpener::open(); });
}

LazyPage *MKMainController::addLazyTab(LazyPage::Maker make)
{
    // make is moved into the holder, which is what the tab widget shows until the real page is
    // built inside it.
    auto *holder = new LazyPage(std::move(make));
    m_mainTabs->addTab(holder, QString());
    // The page's on/off switch joins its twin in the Settings tab.
    connect(holder, &LazyPage::built, this,
        [this](QWidget *page) { m_settingsTab->featureSwitches()->adoptTabSwitches(page); });
    return holder;
}

QWidget *MKMainController::makeClipsTab()
{
    auto *clips = new ClipsTabPage(*m_engine);
    // Shortcuts made from a clip go into the Shortcuts page, which is built eagerly and so always
    // exists here.
    connect(&clips->controller(), &ClipboardsTabController::shortcutCreated, m_shortcutsTab,
        &ShortcutsTabPage::insertShortcutCreated);
    // A Notes tab never shown has no group chosen, as one shown but not yet woken.
    clips->controller().setNotesGroupProvider([notes = m_notesTab] {
        const NotesTabPage *page = notes->builtPage<NotesTabPage>();
        return page ? page->controller().selectedStorage() : StringStoragePtr();
    });
    return clips;
}

QWidget *MKMainController::makeNotesTab()
{
    auto *notes = new NotesTabPage;
    // This keeps the divider bounds of both split views and lets the controller's showRequested
    // bring the Notes tab forward.
    connectStorageTab(notes->controller(), NotesTab);
    connect(&notes->controller(), &NotesTabController::shortcutCreated, this,
        [this](const std::shared_ptr<ShortcutTreeNode> &shortcut) {
            // The Shortcuts tab is selected first, then the new shortcut is inserted into its
            // page.
            showTab(ShortcutsTab);
            m_shortcutsTab->insertShortcutCreated(shortcut);
        });
    return notes;
}

void MKMainController::addNote(const QString &text)
{
    // page<...>() builds the Notes page when it was never shown, which is why such a note lands in
    // the first group.
    m_notesTab->page<NotesTabPage>()->controller().addItemWithText(text);
}

void MKMainController::addScript(const QString &text)
{
    m_scriptsTab->page<ScriptsTabPage>()->controller().addItemWithText(text);
}

void MKMainController::addReminder(const QString &text)
{
    m_remindersTab->page<RemindersTabPage>()->controller().addReminderOfText(text);
    // Also while reminders are switched off, when nothing was saved.
    showTab(RemindersTab);
}

QWidget *MKMainController::makeScriptsTab()
{
    auto *scripts = new ScriptsTabPage;
    connectStorageTab(scripts->controller(), ScriptsTab);
    return scripts;
}

QWidget *MKMainController::makeRemindersTab()
{
    // The page shares the reminder tree and store owned by this window, which the status submenu
    // reads as well.
    auto *reminders = new RemindersTabPage(*m_reminderTree, *m_reminderStore);
    SplitDividerBounds::keep(reminders->primary());
    SplitDividerBounds::keep(reminders->secondary());
    connect(
        &reminders->controller(), &ListController::showRequested, this, [this] { showTab(RemindersTab); });
    return reminders;
}

void MKMainController::showReminder(const QString &uid)
{
    showTab(RemindersTab);
    // page<...>() returns the page, building it first if it does not exist yet, so the lookup by
    // uid runs on a live controller.
    RemindersTabPage *page = m_remindersTab->page<RemindersTabPage>();
    // The reminder opens in the editor, which takes the keyboard.
    if (page->controller().selectReminder(uid))
        page->editor().setFocus();
}

void MKMainController::connectStatusSubmenus(Engine &engine)
{
    // The submenus are parented to this window and fill the status item's menu.
    auto *submenus = new StatusSubmenus(*m_statusItem, engine, this);
    auto *reminders = new ReminderMenuController(*m_reminderTree, this);
    // The submenu lists the Reminders tab's lists: the tab is built, if it never was, before it fills.
    connect(m_statusItem->menu()->findChild<QAction *>(StatusItemControl::RemindersEntry)->menu(),
        &QMenu::aboutToShow, this, [this] { m_remindersTab->page<RemindersTabPage>(); });
    submenus->addReminders(*reminders);
    connect(reminders, &ReminderMenuController::reminderRequested, this, &MKMainController::showReminder);
    connect(
        reminders, &ReminderMenuController::remindersTabRequested, this, [this] { showTab(RemindersTab); });
    // Switching reminders from the submenu is mirrored into the Settings tab's switches.
    connect(reminders, &ReminderMenuController::remindersSwitched, this,
        [this](bool off) { m_settingsTab->featureSwitches()->updateReminderSwitches(off); });
    ClipsSubmenuController &clips = submenus->clips();
    connect(&clips, &ClipsSubmenuController::clipsTabRequested, this, [this] { showTab(ClipsTab); });
    connect(&clips, &ClipsSubmenuController::clipsSearchRequested, this, [this] {
        showTab(ClipsTab);
        m_clipsTab->page<ClipsTabPage>()->searchField()->setFocus();
    });
    // Deleting the clips blanks the count shown with the status item. Because m_statusItem is the
    // context object, the connection ends with it.
    connect(&clips, &ClipsSubmenuController::clipsDeleted, m_statusItem,
        [this] { m_statusItem->setClipCount(QString()); });
    connect(
        &submenus->notes(), &NotesSubmenuController::notesTabRequested, this, [this] { showTab(NotesTab); });
}

void MKMainController::connectStorageTab(TwoListTabController &tab, MainTabIndex index)
{
    SplitDividerBounds::keep(tab.primary());
    SplitDividerBounds::keep(tab.secondary());
    // index is captured by value, so each storage tab brings itself forward.
    connect(&tab, &TwoListTabController::showRequested, this, [this, index] { showTab(index); });
}

void MKMainController::buildEditorControls()
{
    // Abbreviations never hold white space: space and Return end a typed word.
    QLineEdit *abbreviation = m_shortcutsTab->replaceTextField();
    abbreviation->setValidator(new MKTextFieldFormatter(abbreviation));
    // One shortcuts menu serves two places: the editor's insert menu and the status menu's
    // Shortcuts entry.
    auto *shortcutsMenu = new ShortcutsMenuController(this);
    // Picks from the insert menu are typed into the Shortcuts page's editor rather than handed to
    // the engine.
    m_insertMenu = new SnippetInsertMenu(
        *shortcutsMenu, [page = m_shortcutsTab](const QString &text) { page->insertTextIntoTextView(text); },
        this);
    m_searchField = new ShortcutSearchField;
    m_searchField->setReminderTree(m_reminderTree);
    m_tabTools = new ShortcutTabTools(
        *m_shortcutsTab, m_searchField, *m_insertMenu, [] { CharacterMapOpener::open(); }, this);
    // Picks from the status menu go to the engine to paste. The copied QPointer turns a pick made
    // after the engine is gone into nothing.
    shortcutsMenu->setMenuPick([engine = m_engine](const std::optional<PlainOrStyledText> &expansion) {
        if (engine)
            engine->pasteMenuPick(expansion);
    });
    shortcutsMenu->attachToStatusMenu(
        m_statusItem->menu(), m_statusItem->menu()->findChild<QAction *>(StatusItemControl::ShortcutsEntry));
}

void MKMainController::reloadLocalization()
{
    const QStringList labels
        = { tr("Shortcuts"), tr("Clips"), tr("Notes"), tr("Scripts"), RemindersLabel, tr("Preferences") };
    // Labels follow MainTabIndex order, so label i names the tab at position i. The Reminders
    // label is the only one left untranslated.
    for (int i = 0; i < labels.size(); ++i)
        m_mainTabs->setTabText(i, labels.at(i));
    // m_statusItem may already be gone, since it is a QPointer.
    if (m_statusItem)
        m_statusItem->reloadLocalization();
    m_shortcutsTab->ptRadioBtn()->setText(tr("Plain Text"));
    m_shortcutsTab->rtfRadioBtn()->setText(tr("Picture/Styled Text"));
    m_insertMenu->reloadLocalization();
    m_searchField->reloadLocalization();
    m_tabTools->reloadLocalization();
}

bool MKMainController::initController()
{
    m_shortcutsTab->primary()->setObjectName(PrimarySplitName);
    m_shortcutsTab->secondary()->setObjectName(SecondarySplitName);
    // Without trust, the rest of the start is skipped: no window, no status item, no engine.
    if (!Platform::get<AccessibilityTrust>().isTrusted())
        return refuseToRun();
    // The window is hidden when isShowatStart is set; otherwise it is brought to the front.
    if (MSettings::instance().isShowatStart())
        hideWindow();
    else
        showWindow();
    // A missing stored version marks a first start. openFirstRun writes the version, so these
    // steps happen only once.
    if (!Platform::get<UserDefaults>().contains(AppVersionNoKey))
        openFirstRun();
    reloadLocalization();
    if (m_statusItem) {
        m_statusItem->show();
        if (MSettings::instance().clipsCountStatus())
            m_statusItem->addClipTextView();
    }
    // The engine starts only after the window and status item are ready, and a failed start takes
    // the same refusal path.
    if (!m_engine || !m_engine->starter().start())
        return refuseToRun(); // trust went away since the question above
    m_searchField->snippetsFilter();
    // The help and add-from-clipboard observers are added only after a successful start.
    observeNotifications();
    // Text dropped on the status item becomes a clip; an alert tells whether it did.
    m_statusItem->perchItem().setDropHandler(&StatusItemControl::alertDropResult);
    return true;
}

bool MKMainController::refuseToRun()
{
    Platform::get<Alerts>().show(
        { TrustRefusedTitle, TrustRefusedText }, [this](int) { emit terminationRequested(); });
    return false;
}

void MKMainController::openAbout()
{
    // Entries of About windows that closed themselves are null and are dropped here, so the list
    // holds only open windows.
    m_aboutWindows.removeAll(nullptr);
    m_aboutWindows.append(AboutWindow::open());
}

void MKMainController::openFirstRun()
{
    // "Hide Help Manual at Launch" is ticked by default: a first start then opens no browser.
    if (!MSettings::instance().isFirstLaunch())
        ManualLinks::openPrHelp();
    openAbout();
    UserDefaults &defaults = Platform::get<UserDefaults>();
    defaults.setValue(AppVersionNoKey, QCoreApplication::applicationVersion());
    defaults.synchronize();
}

void MKMainController::observeNotifications()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        Engine::HelpNotification, this, [](const Notification &) { ManualLinks::openPrHelp(); });
    center.addObserver(MSettings::AddSnippetFromClipboardNotification, this,
        [this](const Notification &) { m_fromClipboard->openAndAddFromClipboard(); });
}

void MKMainController::showTab(MainTabIndex tab)
{
    showWindow();
    // MainTabIndex values serve directly as tab positions; the window is shown before the tab
    // changes.
    m_mainTabs->setCurrentIndex(tab);
}

void MKMainController::changeEvent(QEvent *event)
{
    // The base class handles the event first; after that, a palette change recolours the styled
    // editor.
    MKMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        darkModeChanged();
}

void MKMainController::darkModeChanged()
{
    // Only the styled editor is recoloured, and only while the styled-text button is checked.
    if (!m_shortcutsTab->rtfRadioBtn()->isChecked())
        return;
    QTextEdit *editor = m_shortcutsTab->withRTFTextView();
    // The colour is decided from this window's palette: white on a dark appearance, black on a
    // light one.
    const QColor color = isDarkAppearance(palette()) ? Qt::white : Qt::black;
    // Merging a foreground into all existing text changes only its colour and keeps the rest of
    // its formatting; setTextColor below covers the text typed next.
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    all.mergeCharFormat(format);
    editor->setTextColor(color);
}
