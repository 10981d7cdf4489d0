/*
 * Builds the Settings tab as a list of pane titles beside a stacked widget that holds one page per
 * row, plus one extra empty page for when nothing is selected. Every row starts as a named
 * placeholder, and installPanes() swaps most of them for LazyPage holders, so a pane's widgets are
 * made only when they are needed. m_reloads keeps one optional refresh per row, which
 * reloadAllData() runs in row order. The list drives the stack through its row and selection
 * signals, a Tab filter moves the keyboard from the list into the shown pane, and two
 * notifications reopen the tab or refresh the panes.
 */
#include "SettingsTabController.h"

#include "engine/Engine.h"
#include "foundation/NotificationCenter.h"
#include "model/MSettings.h"
#include "ui/settings/AdvancedPane.h"
#include "ui/settings/BackupPane.h"
#include "ui/settings/ClipsPane.h"
#include "ui/settings/GeneralPane.h"
#include "ui/settings/HotKeyPane.h"
#include "ui/settings/NamedControl.h"
#include "ui/settings/RemindersPane.h"
#include "ui/settings/SelectionPopupPane.h"
#include "ui/settings/ShortcutsPane.h"
#include "ui/settings/SoundPane.h"
#include "ui/widgets/DarkAppearance.h"
#include "ui/widgets/FeatureSwitches.h"
#include "ui/widgets/LazyPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QStackedWidget>

SettingsTabController::SettingsTabController(Engine &engine, BackupService &backups, QWidget *parent)
    : QWidget(parent)
    , m_engine(engine)
    , m_backups(backups)
{
    setObjectName(QStringLiteral("SettingsTabController"));
    buildTableView();
    m_panes = new QStackedWidget;
    m_panes->setObjectName(QStringLiteral("paneView"));
    for (int row = 0; row < PaneCount; ++row)
        m_panes->addWidget(named(new QWidget, QStringLiteral("placeholderPane"), PaneTitles[row]));
    // The empty page sits at index PaneCount, after every row, so row numbers and stack indices
    // stay equal.
    m_noPane = m_panes->widget(m_panes->addWidget(new QWidget));
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(m_tableView);
    layout->addWidget(m_panes, 1);

    // The wake-up. Whatever the list's selection shows, the General pane is the one seen first.
    showSettingsWithType(int(PaneType::General));
    // General is made current before its placeholder is replaced, so setPane() sees it shown and
    // keeps it current after the swap.
    installPanes();
    // Only panes already built refresh here; a holder whose pane is not built skips its reload.
    reloadAllData();
    observeNotifications();
    darkModeChanged();
}

SettingsTabController::~SettingsTabController() = default;

void SettingsTabController::buildTableView()
{
    m_tableView = named(new QListWidget, QStringLiteral("tableView"), tr("Settings"));
    for (const QString &title : PaneTitles)
        m_tableView->addItem(title);
    // The current row is set before the signals are connected, so this does not reach
    // showSettingsWithType; the constructor shows General itself.
    m_tableView->setCurrentRow(int(PaneType::General));
    m_tableView->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    // Example: a longest-title hint of 110 and a frame of 1 give 110 + 4 + 24 = 138, which is
    // raised to LeastListWidth, 150.
    const int titlesWidth = m_tableView->sizeHintForColumn(0) + 4 * m_tableView->frameWidth() + 24;
    m_tableView->setFixedWidth(std::max(titlesWidth, LeastListWidth));
    m_tableView->installEventFilter(this);
    connect(m_tableView, &QListWidget::currentRowChanged, this, &SettingsTabController::showSettingsWithType);
    // Clearing the selection may leave the current row unchanged, so currentRowChanged would not
    // fire; an empty selection shows the empty page instead.
    connect(m_tableView, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_tableView->selectedItems().isEmpty())
            showSettingsWithType(-1);
    });
}

// Each real pane goes into its row here; the rows not named keep their placeholders. A pane is built
// when its row is first shown: the clip size check's unit starts here, without its pane.
void SettingsTabController::installPanes()
{
    // Only the General, Backup and Hot Keys panes get a reload; the rest are given none, and
    // reloadAllData() skips them.
    setPaneWhenShown<GeneralPane>(
        PaneType::General, [] { return new GeneralPane; }, &GeneralPane::reloadAllData);
    setPaneWhenShown<BackupPane>(
        PaneType::Backup, [this] { return new BackupPane(m_backups); }, &BackupPane::reloadAllData);
    // The switches are children of the controller, so the pane makers that capture them can use
    // them for as long as any holder may build a pane.
    m_featureSwitches = new FeatureSwitches(this);
    FeatureSwitches &switches = *m_featureSwitches;
    setPaneWhenShown<QWidget>(PaneType::Shortcuts, [this, &switches] {
        auto *pane = new ShortcutsPane(switches);
        // The pane's refusal is forwarded as the controller's own signal, connected signal to
        // signal.
        connect(pane, &ShortcutsPane::libraryRefused, this, &SettingsTabController::shortcutLibraryRefused);
        return pane;
    });
    ClipsPane::chooseStartUnit();
    setPaneWhenShown<QWidget>(PaneType::Clips, [&switches] { return new ClipsPane(switches); });
    setPaneWhenShown<QWidget>(PaneType::Notes,
        [&switches] { return new FeaturePane(switches, FeatureSwitches::Notes, tr("Notes")); });
    setPaneWhenShown<QWidget>(PaneType::Scripts,
        [&switches] { return new FeaturePane(switches, FeatureSwitches::Scripts, tr("Scripts")); });
    setPaneWhenShown<QWidget>(PaneType::Reminders, [&switches] { return new RemindersPane(switches); });
    setPaneWhenShown<QWidget>(PaneType::Advanced, [] { return new AdvancedPane; });
    setPaneWhenShown<HotKeyPane>(
        PaneType::HotKeys, [this] { return new HotKeyPane(m_engine); }, &HotKeyPane::reloadAllData);
    setPaneWhenShown<QWidget>(PaneType::SelectionPopup, [this] { return new SelectionPopupPane(m_engine); });
    setPaneWhenShown<QWidget>(PaneType::Sound, [] { return new SoundPane; });
}

template<typename Pane>
void SettingsTabController::setPaneWhenShown(
    PaneType type, std::function<Pane *()> make, void (Pane::*reload)())
{
    // The holder calls `make` only when it builds its page; until then the pane does not exist.
    auto *holder = new LazyPage([make = std::move(make)] { return make(); });
    std::function<void()> reloadBuilt;
    // A pane not built yet reads the settings when it is.
    if (reload) {
        // builtPage is null while the pane is unbuilt, so a reload never builds a pane early.
        reloadBuilt = [holder, reload] {
            if (Pane *pane = holder->builtPage<Pane>())
                (pane->*reload)();
        };
    }
    setPane(type, holder, std::move(reloadBuilt));
}

void SettingsTabController::setPane(PaneType type, QWidget *pane, std::function<void()> reload)
{
    const int row = int(type);
    const bool shown = m_panes->currentIndex() == row;
    QWidget *old = m_panes->widget(row);
    // Inserting at the row pushes the old page to row + 1; once the old page is removed, every
    // later row is back at its own index.
    m_panes->insertWidget(row, pane);
    m_panes->removeWidget(old);
    delete old;
    // Removing the current page makes the stack choose another one, so the row is made current
    // again if it was the one shown.
    if (shown)
        m_panes->setCurrentIndex(row);
    // An empty reload also clears any refresh that the replaced page had.
    m_reloads[row] = std::move(reload);
}

QWidget *SettingsTabController::pane(PaneType type) const
{
    QWidget *row = m_panes->widget(int(type));
    auto *holder = qobject_cast<LazyPage *>(row);
    // A holder's page() builds the pane if needed; a placeholder, or a pane set directly, is
    // returned as it is.
    return holder ? holder->page() : row;
}

void SettingsTabController::showSettingsWithType(int row)
{
    // Any number outside 0 to PaneCount − 1, such as -1 from an empty selection, shows the empty
    // page.
    m_panes->setCurrentWidget(row >= 0 && row < PaneCount ? m_panes->widget(row) : m_noPane);
}

void SettingsTabController::reloadAllData()
{
    for (const std::function<void()> &reload : m_reloads) {
        if (reload)
            reload();
    }
}

void SettingsTabController::darkModeChanged()
{
    const QColor color = isDarkAppearance(palette()) ? Qt::white : Qt::black;
    for (int row = 0; row < m_tableView->count(); ++row)
        m_tableView->item(row)->setForeground(color);
}

void SettingsTabController::observeNotifications()
{
    NotificationCenter &center = NotificationCenter::defaultCenter();
    // Opening preferences from the menu shows this tab with the focus in the list; an engine-wide
    // reload refreshes the built panes.
    center.addObserver(MSettings::OpenPreferencesTabNotification, this,
        [this](const Notification &) { systemMenuPreference(); });
    center.addObserver(
        Engine::ReloadAllDataNotification, this, [this](const Notification &) { reloadAllData(); });
}

void SettingsTabController::systemMenuPreference()
{
    emit shownRequested();
    // Also when the tab was already the current one: the keyboard starts in the pane list.
    m_tableView->setFocus();
}

void SettingsTabController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change, such as a switch between light and dark appearance, recolours the titles.
    if (event->type() == QEvent::PaletteChange)
        darkModeChanged();
}

void SettingsTabController::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Each time the tab appears, the keyboard starts in the pane list.
    m_tableView->setFocus();
}

bool SettingsTabController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_tableView && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only a plain Tab is taken; Shift+Tab or Tab with other modifiers goes on to the list,
        // and when the pane has nothing to focus, the false result lets the list handle Tab as
        // usual.
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier)
            return focusShownPane();
    }
    return QWidget::eventFilter(watched, event);
}

bool SettingsTabController::focusShownPane()
{
    QWidget *shown = m_panes->currentWidget();
    // The chain runs round the whole window; a pane put in later need not follow the list in it.
    for (QWidget *next = shown->nextInFocusChain(); next != shown; next = next->nextInFocusChain()) {
        // Only the pane's own descendants count, and each must accept Tab focus and be both
        // visible and enabled.
        if (shown->isAncestorOf(next) && (next->focusPolicy() & Qt::TabFocus) && next->isVisible()
            && next->isEnabled()) {
            next->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return false;
}
