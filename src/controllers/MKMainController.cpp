/*
 * Builds and runs the main window: six tab pages, the status item with its menus, and the shortcut
 * editor's tools, wired so that requests from submenus, pages and notifications bring up the
 * matching tab. The constructor builds in a fixed order because later steps use what earlier ones
 * made. initController then checks accessibility trust, shows or hides the window, starts the
 * engine and starts observing notifications; a false return means the program should not go on.
 * Window sizes are kept per tab as "{width, height}" text in the key-value store, saved when a tab
 * is left and restored when one is chosen.
 */
#include "MKMainController.h"

#include "controllers/AboutWindow.h"
#include "controllers/ClipboardsTabController.h"
#include "controllers/ClipsSubmenuController.h"
#include "controllers/ClipsTabPage.h"
#include "controllers/CustomWindow.h"
#include "controllers/FoldersController.h"
#include "controllers/MKTextFieldFormatter.h"
#include "controllers/NotesSubmenuController.h"
#include "controllers/NotesTabController.h"
#include "controllers/NotesTabPage.h"
#include "controllers/PerchStatusItem.h"
#include "controllers/RemindersTabPage.h"
#include "controllers/ScriptsTabController.h"
#include "controllers/ScriptsTabPage.h"
#include "controllers/ShortcutSearchField.h"
#include "controllers/ShortcutTabTools.h"
#include "controllers/ShortcutsMenuController.h"
#include "controllers/ShortcutsTabPage.h"
#include "controllers/SnippetInsertMenu.h"
#include "controllers/StatusItemControl.h"
#include "controllers/StatusSubmenus.h"
#include "engine/Engine.h"
#include "engine/MKModel.h"
#include "engine/Paster.h"
#include "engine/ReplaceThrade.h"
#include "foundation/Logging.h"
#include "foundation/NotificationCenter.h"
#include "foundation/StyledTextDocument.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "platform/AccessibilityTrust.h"
#include "platform/Alerts.h"
#include "platform/CharacterPalette.h"
#include "platform/KeyValueStore.h"
#include "platform/Pasteboard.h"
#include "platform/UserDefaults.h"
#include "platform/Workspace.h"
#include "settings/FeatureSwitches.h"
#include "settings/SettingsTabController.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QUrl>

#ifndef TALLOWFEN_MANUAL_HOST
#define TALLOWFEN_MANUAL_HOST "www.brindlecove.com"
#endif

namespace {

// The controller that mainController() returns; set by the constructor and cleared only by that
// same controller's destructor.
MKMainController *theController = nullptr;

// The size text of a stored tab size, "{width, height}".
QString sizeText(const QSize &size)
{
    // For example 820 by 560 gives "{820, 560}", which sizeFromText reads back.
    return QStringLiteral("{%1, %2}").arg(size.width()).arg(size.height());
}

std::optional<QSize> sizeFromText(const QString &text)
{
    // Takes non-negative whole or decimal numbers with optional spaces: "{820, 560}" gives 820×560
    // and "{820.6, 560}" rounds to 821×560; a negative, empty or malformed text gives no size.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\{\s*([0-9]+(?:\.[0-9]*)?)\s*,\s*([0-9]+(?:\.[0-9]*)?)\s*\}$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QSize(qRound(match.captured(1).toDouble()), qRound(match.captured(2).toDouble()));
}

QString tabSizeKey(int index)
{
    // One key per tab, the prefix followed by the tab index, such as the prefix then "2" for the
    // third tab.
    return MKMainController::TabIndexPrefix + QString::number(index);
}

} // namespace

// The pictures are built into this library, which the linker would drop unless asked for.
static void initImages()
{
    Q_INIT_RESOURCE(images);
}

MKMainController::MKMainController(Engine &engine, QWidget *parent)
    : MKMainWindow(parent)
    , m_engine(&engine)
{
    // Registered first, so the pages built below can already load pictures.
    initImages();
    theController = this;
    setWindowTitle(QStringLiteral("Tallowfen"));
    // The order matters: the tabs exist before the switches and the settings page are looked up,
    // the status item exists before the editor controls attach the shortcuts menu to its menu, and
    // everything reloadLocalization relabels exists before it runs.
    buildTabs();
    SettingsTabController::settingsController()->featureSwitches()->adoptTabSwitches(m_mainTabs);
    // The status item shows its entries as the switches say from the start.
    m_statusItem = new StatusItemControl(this);
    connect(m_statusItem, &StatusItemControl::windowRequested, this, &MKMainController::showWindow);
    connect(m_statusItem, &StatusItemControl::aboutRequested, this, &MKMainController::OpenAboutWindow);
    // Relies on buildTabs having added the settings controller at the SettingsTab index.
    auto *settingsTab = qobject_cast<SettingsTabController *>(m_mainTabs->widget(SettingsTab));
    settingsTab->installStatusMenuEntries(*m_statusItem);
    buildEditorControls();
    connectStatusSubmenus(engine);
    restoreCurrentTabSize();
    reloadLocalization();
}

MKMainController::~MKMainController()
{
    // Cleared only when this is the registered controller, so a newer controller stays reachable.
    if (theController == this)
        theController = nullptr;
}

MKMainController *MKMainController::mainController()
{
    return theController;
}

ReplaceThrade *MKMainController::mainReplaceThread() const
{
    // Null when the controller was built without an engine.
    return m_engine ? &m_engine->starter().replaceThread() : nullptr;
}

StatusItemControl *MKMainController::statusItem() const
{
    return m_statusItem;
}

QLineEdit *MKMainController::replaceTextField() const
{
    return m_shortcutsTab->replaceTextField();
}

void MKMainController::buildTabs()
{
    // Pages are added in a fixed order; showTab, reloadLocalization and the stored sizes address
    // them by index, so this order must match those indexes.
    m_mainTabs = new QTabWidget(this);
    m_mainTabs->setObjectName(QStringLiteral("mainTabs"));
    m_shortcutsTab = new ShortcutsTabPage;
    m_mainTabs->addTab(m_shortcutsTab, QString());
    auto *clipsTab = new ClipsTabPage;
    m_mainTabs->addTab(clipsTab, QString());
    connect(&clipsTab->controller(), &ClipboardsTabController::shortcutCreated, m_shortcutsTab,
        &ShortcutsTabPage::insertShortcutCreated);
    auto *notes = new NotesTabPage;
    m_mainTabs->addTab(notes, QString());
    // The Notes tab is asked for its selected storage at each call, so the current selection is
    // used and not the one at build time.
    clipsTab->controller().setNotesGroupProvider([notes] { return notes->controller().selectedStorage(); });
    auto *scripts = new ScriptsTabPage;
    m_mainTabs->addTab(scripts, QString());
    m_mainTabs->addTab(new RemindersTabPage, QString());
    m_mainTabs->addTab(new SettingsTabController, QString());
    setCentralWidget(m_mainTabs);
    // Default size, used until restoreCurrentTabSize finds a stored one.
    resize(820, 560);
    // Connected only after the pages are added, so adding the first page does not trigger a size
    // save.
    connect(m_mainTabs, &QTabWidget::currentChanged, this, &MKMainController::tabSelected);
    keepSplitInBounds(m_shortcutsTab->primary());
    keepSplitInBounds(m_shortcutsTab->secondary());
    connectStorageTab(notes->controller(), NotesTab);
    connectStorageTab(scripts->controller(), ScriptsTab);
    connect(&notes->controller(), &NotesTabController::shortcutCreated, this,
        [this](const std::shared_ptr<ShortcutTreeNode> &shortcut) {
            // The Shortcuts tab is brought forward before the note's shortcut is inserted, so the
            // user sees where it went.
            showTab(ShortcutsTab);
            m_shortcutsTab->insertShortcutCreated(shortcut);
        });
    connect(&m_shortcutsTab->folders(), &FoldersController::shortcutInserted, this,
        [this] { showTab(ShortcutsTab); });
}

void MKMainController::connectStatusSubmenus(Engine &engine)
{
    // Owned by this window as its Qt parent.
    new StatusSubmenus(*m_statusItem, engine, this);
    ClipsSubmenuController &clips = ClipsSubmenuController::defaultController();
    connect(&clips, &ClipsSubmenuController::clipsTabRequested, this, [this] { showTab(ClipsTab); });
    connect(&clips, &ClipsSubmenuController::clipsSearchRequested, this, [this] {
        showTab(ClipsTab);
        // The search field gets focus only after the Clips tab is shown.
        qobject_cast<ClipsTabPage *>(m_mainTabs->widget(ClipsTab))->searchField()->setFocus();
    });
    connect(&clips, &ClipsSubmenuController::clipsDeleted, m_statusItem,
        [this] { m_statusItem->setClipCount(QString()); });
    connect(&NotesSubmenuController::defaultController(), &NotesSubmenuController::notesTabRequested, this,
        [this] { showTab(NotesTab); });
}

void MKMainController::connectStorageTab(TwoListTabController &tab, MainTabIndex index)
{
    keepSplitInBounds(tab.primary());
    keepSplitInBounds(tab.secondary());
    // Each page's show request shows the window and selects that page's own tab.
    connect(&tab, &TwoListTabController::showRequested, this, [this, index] { showTab(index); });
}

void MKMainController::buildEditorControls()
{
    // Abbreviations never hold white space: space and Return end a typed word.
    replaceTextField()->setValidator(new MKTextFieldFormatter(replaceTextField()));
    // Picked snippets go into whichever expansion editor is in use.
    m_insertMenu = new SnippetInsertMenu([this](const QString &text) { insertTextIntoTextView(text); }, this);
    m_searchField = new ShortcutSearchField;
    m_tabTools = new ShortcutTabTools(
        *m_shortcutsTab, m_searchField, *m_insertMenu, [this] { emojiButtonClicked(); }, this);
    ShortcutsMenuController &shortcutsMenu = ShortcutsMenuController::defaultController();
    // Guarded pointer: a menu pick after the window is gone pastes nothing instead of reaching a
    // destroyed controller.
    const QPointer<MKMainController> window = this;
    shortcutsMenu.setMenuPick([window](const std::optional<PlainOrStyledText> &expansion) {
        ReplaceThrade *engine = window ? window->mainReplaceThread() : nullptr;
        // Nothing is pasted either when the engine is missing or has no paster.
        if (engine && engine->paster())
            engine->paster()->OnMenuClickPateClipShortcutNotes(expansion);
    });
    shortcutsMenu.attachToStatusMenu(
        m_statusItem->menu(), m_statusItem->menu()->findChild<QAction *>(StatusItemControl::ShortcutsEntry));
    connect(&shortcutsMenu, &ShortcutsMenuController::shortcutsSwitched, this,
        &MKMainController::setShortcutsMenuStatus);
}

void MKMainController::insertTextIntoTextView(const QString &text)
{
    // Styled only when the styled button is checked and the plain one is not; with both unchecked
    // the plain editor is used.
    const bool styled
        = m_shortcutsTab->rtfRadioBtn()->isChecked() && !m_shortcutsTab->ptRadioBtn()->isChecked();
    QTextEdit *editor = styled ? m_shortcutsTab->withRTFTextView() : m_shortcutsTab->withPlainTextView();
    // Inserted as plain text even into the styled editor, taking the format at the cursor.
    editor->insertPlainText(text);
}

void MKMainController::reloadLocalization()
{
    // Label i names tab i; the Reminders label is used as it stands, not through tr.
    const QStringList labels
        = { tr("Shortcuts"), tr("Clips"), tr("Notes"), tr("Scripts"), RemindersLabel, tr("Preferences") };
    for (int i = 0; i < labels.size(); ++i)
        m_mainTabs->setTabText(i, labels.at(i));
    if (m_statusItem)
        m_statusItem->reloadLocalization();
    m_shortcutsTab->ptRadioBtn()->setText(tr("Plain Text"));
    m_shortcutsTab->rtfRadioBtn()->setText(tr("Picture/Styled Text"));
    m_insertMenu->reloadLocalization();
    m_searchField->reloadLocalization();
    m_tabTools->reloadLocalization();
}

void MKMainController::setShortcutsMenuStatus()
{
    // These status setters only forward to the status item and do nothing when there is none.
    if (m_statusItem)
        m_statusItem->setShortcutsMenuStatus();
}

void MKMainController::setClipsMenuStatus()
{
    if (m_statusItem)
        m_statusItem->setClipsMenuStatus();
}

void MKMainController::setNotesMenuStatus()
{
    if (m_statusItem)
        m_statusItem->setNotesMenuStatus();
}

void MKMainController::setRemindersMenuStatus()
{
    if (m_statusItem)
        m_statusItem->setRemindersMenuStatus();
}

void MKMainController::setScriptsMenuStatus()
{
    if (m_statusItem)
        m_statusItem->setScriptsMenuStatus();
}

bool MKMainController::initController()
{
    // Named before the trust check, so the splits carry their names even when the program refuses
    // to run.
    m_shortcutsTab->primary()->setObjectName(PrimarySplitName);
    m_shortcutsTab->secondary()->setObjectName(SecondarySplitName);
    // Without trust nothing is shown, the engine is not started and false is returned.
    if (!Platform::get<AccessibilityTrust>().isTrusted())
        return refuseToRun();
    // The stored start setting chooses whether the window starts hidden or shown.
    if (MSettings::instance().isShowatStart())
        hideWindow();
    else
        showWindow();
    // Only while no version is stored; openFirstRun stores one, so later starts skip this.
    if (!Platform::get<UserDefaults>().contains(AppVersionNoKey))
        openFirstRun();
    m_myModel = &MKModel::getModel();
    reloadLocalization();
    if (m_statusItem) {
        m_statusItem->show();
        // The clip count view is added only when that setting is on.
        if (MSettings::instance().clipsCountStatus())
            m_statusItem->addClipTextView();
    }
    if (!m_engine || !m_engine->starter().start())
        return refuseToRun(); // trust went away since the question above
    m_searchField->snippetsFilter();
    observeNotifications();
    // Text dropped on the status item becomes a clip; an alert tells whether it did.
    PerchStatusItem::sharedInstance().setDropHandler(&StatusItemControl::alertDropResult);
    return true;
}

bool MKMainController::refuseToRun()
{
    // Whatever button closes the alert, termination is requested; the false result lets
    // initController pass the refusal on.
    Platform::get<Alerts>().show(
        { TrustRefusedTitle, TrustRefusedText }, [this](int) { emit terminationRequested(); });
    return false;
}

void MKMainController::openFirstRun()
{
    // A first run shows the preferences manual and the About window, then records the version.
    openPrHelp();
    OpenAboutWindow();
    UserDefaults &defaults = Platform::get<UserDefaults>();
    defaults.setValue(AppVersionNoKey, QCoreApplication::applicationVersion());
    defaults.synchronize();
}

void MKMainController::observeNotifications()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Observers are tied to this window as their context.
    center.addObserver(Paster::HelpNotification, this, [this](const Notification &) { openPrHelp(); });
    center.addObserver(MSettings::AddSnippetFromClipboardNotification, this,
        [this](const Notification &) { openAndAddFromClipboard(); });
}

void MKMainController::showTab(MainTabIndex tab)
{
    // The window is shown first, then the tab is selected.
    showWindow();
    m_mainTabs->setCurrentIndex(tab);
}

void MKMainController::changeEvent(QEvent *event)
{
    // The base class handles the event first; only a palette change recolours the editor.
    MKMainWindow::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        darkModeChanged();
}

bool MKMainController::isDarkAppearance(const QPalette &palette)
{
    // Dark when the window background is darker than its text, for example a lightness of 0
    // against 255.
    return palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
}

void MKMainController::darkModeChanged()
{
    // Only the styled editor is recoloured, and only while its button is checked.
    if (!m_shortcutsTab->rtfRadioBtn()->isChecked())
        return;
    QTextEdit *editor = m_shortcutsTab->withRTFTextView();
    const QColor color = isDarkAppearance(palette()) ? Qt::white : Qt::black;
    // All existing text is recoloured by merging into the whole document; setTextColor then covers
    // text typed afterwards.
    QTextCursor all(editor->document());
    all.select(QTextCursor::Document);
    QTextCharFormat format;
    format.setForeground(color);
    all.mergeCharFormat(format);
    editor->setTextColor(color);
}

QList<int> MKMainController::indexPathForSender(const QAction *item)
{
    // Built from the item up to the top menu, so the path runs from the root: an item with data 2
    // in a submenu whose own item has data 1 gives [1, 2].
    QList<int> path;
    while (item) {
        path.prepend(item->data().toInt());
        const QAction *parentItem = nullptr;
        for (QObject *holder : item->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(holder);
            // A menu's own item is an item only when it stands in another menu.
            if (menu && menu->menuAction() != item && !menu->menuAction()->associatedObjects().isEmpty()) {
                parentItem = menu->menuAction();
                break;
            }
        }
        // The climb ends when no holding menu stands inside another menu.
        item = parentItem;
    }
    return path;
}

void MKMainController::tabSelected(int index)
{
    // The current size is saved under the tab being left, before m_shownTab moves on.
    saveTabSize(m_shownTab);
    m_shownTab = index;
    // By now the tab widget reports the new tab as current, so its stored size is applied.
    restoreCurrentTabSize();
}

void MKMainController::saveCurrentTabSize()
{
    saveTabSize(m_mainTabs->currentIndex());
}

void MKMainController::saveTabSize(int index)
{
    KeyValueStore &store = Platform::get<KeyValueStore>();
    // Stored as text such as "{820, 560}".
    store.setValue(tabSizeKey(index), sizeText(size()));
    store.synchronize();
}

void MKMainController::restoreCurrentTabSize()
{
    const QVariant stored = Platform::get<KeyValueStore>().value(tabSizeKey(m_mainTabs->currentIndex()));
    const std::optional<QSize> size = sizeFromText(stored.toString());
    // A missing, malformed or zero-sized entry leaves the window as it is.
    if (!size || size->isEmpty())
        return;
    // A window never shown nor placed has no place that could be kept: the window manager places it.
    if (!isVisible() && !testAttribute(Qt::WA_Moved)) {
        resize(*size);
        return;
    }
    // The bottom-left corner stays where it is.
    const QRect frame = geometry();
    // Example: y 100 and height 560 with a stored height of 400 gives y 260, so the bottom edge
    // stays at 660.
    setGeometry(frame.x(), frame.y() + frame.height() - size->height(), size->width(), size->height());
}

int MKMainController::constrainSplitPosition(
    Qt::Orientation orientation, int position, int extent, int thickness)
{
    const bool sideBySide = orientation == Qt::Horizontal;
    // Side by side, the first pane keeps at least 200 and the second at least 282; stacked, at
    // least 199 and 209.
    const int least = sideBySide ? 200 : 199;
    const int leastOther = sideBySide ? 282 : 209;
    // The first pane's minimum wins when both cannot hold: stacked with an extent of 300, position
    // 100 gives 199.
    if (position < least)
        return least;
    // Example: side by side, extent 800, handle 1, position 600 leaves 199 for the second pane, so
    // 800 − 283 = 517 is returned.
    if (extent - (thickness + position) < leastOther)
        return extent - (thickness + leastOther);
    return position;
}

void MKMainController::keepSplitInBounds(QSplitter *splitter)
{
    connect(splitter, &QSplitter::splitterMoved, this, [splitter](int position, int) {
        // The extent is measured along the split: width side by side, height when stacked.
        const int extent = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
        const int thickness = splitter->handleWidth();
        const int kept = constrainSplitPosition(splitter->orientation(), position, extent, thickness);
        // Only a clamped position is rewritten; both sizes are set so the handle lands at the kept
        // position.
        if (kept != position)
            splitter->setSizes({ kept, extent - thickness - kept });
    });
}

QUrl MKMainController::manualUrl(const QString &anchor, bool secure)
{
    const QString scheme = secure ? QStringLiteral("https") : QStringLiteral("http");
    // Assembled as scheme, "://", host, ManualPath, then the anchor, which starts with "#".
    return QUrl(scheme + QStringLiteral("://") + QStringLiteral(TALLOWFEN_MANUAL_HOST) + ManualPath + anchor);
}

void MKMainController::openManual(const QString &anchor, bool secure)
{
    // A failure to open is only logged; the user sees no alert.
    if (!Platform::get<Workspace>().openUrl(manualUrl(anchor, secure)))
        qCWarning(lcUi) << "No program opened the manual at" << anchor;
}

void MKMainController::openPrHelp()
{
    // The preferences page is asked for over http; the other help pages use https.
    openManual(QStringLiteral("#PREFERENCES"), false);
}

void MKMainController::openReHelp()
{
    openManual(QStringLiteral("#REMINDERS"), true);
}

void MKMainController::openScHelp()
{
    openManual(QStringLiteral("#SCRIPTS"), true);
}

void MKMainController::openNoHelp()
{
    openManual(QStringLiteral("#NOTES"), true);
}

void MKMainController::openClHelp()
{
    openManual(QStringLiteral("#CLIPS"), true);
}

void MKMainController::openShHelp()
{
    openManual(QStringLiteral("#SHORTCUTS"), true);
}

void MKMainController::OpenAboutWindow()
{
    // The window that open returns is kept.
    m_aboutWindow = AboutWindow::open();
}

void MKMainController::emojiButtonClicked()
{
    // On failure the error text is both shown in an alert and logged.
    const Result<void> opened = Platform::get<CharacterPalette>().open();
    if (opened.ok())
        return;
    Platform::get<Alerts>().show({ EmojiErrorTitle, opened.error() });
    qCWarning(lcUi, "Error: %s", qUtf8Printable(opened.error()));
}

void MKMainController::openAndAddFromClipboard()
{
    showTab(ShortcutsTab);
    // The clipboard is read after a delay, once the Shortcuts tab has been brought forward.
    QTimer::singleShot(PasteFromClipboardDelayMs, this, &MKMainController::pasteFromClipboard);
}

void MKMainController::pasteFromClipboard()
{
    // Checked in this order of preference: HTML first, then UTF-8 plain text, then other plain
    // text.
    const QStringList types = { PasteboardContents::HtmlType, PasteboardContents::PlainTextUtf8Type,
        PasteboardContents::PlainTextType };
    Platform::get<Pasteboard>().read(types, this, [this](const Pasteboard::Read &read) {
        std::optional<PlainOrStyledText> expansion;
        const PasteboardContents &contents = read.contents;
        if (contents.contains(PasteboardContents::HtmlType)) {
            QTextDocument document;
            document.setHtml(QString::fromUtf8(contents.data(PasteboardContents::HtmlType)));
            // HTML becomes styled text whose pictures come from the HTML itself or from local
            // files.
            expansion = StyledTextDocument::read(
                document, StyledTextDocument::PictureSources::EmbeddedOrLocalFiles);
        } else {
            for (const QString &type :
                { PasteboardContents::PlainTextUtf8Type, PasteboardContents::PlainTextType }) {
                if (contents.contains(type)) {
                    expansion = QString::fromUtf8(contents.data(type));
                    break;
                }
            }
        }
        // Missing or empty text creates no shortcut, but the abbreviation field still takes focus.
        if (expansion && !expansion->isEmpty())
            m_shortcutsTab->insertShortcutCreated(ShortcutTreeNode::nodeDataShortcut(QString(), expansion));
        replaceTextField()->setFocus();
    });
}
