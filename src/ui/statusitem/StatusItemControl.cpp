/*
 * Owns the status menu and the status item's small window, and moves the item into the system tray
 * when a tray is available. The menu's feature entries follow the settings holder's switches, and
 * the Scripts submenu is created and destroyed with its switch. The clip count shows in a label on
 * the window or is painted into the tray icon. Changes to the image, the count or the label end in
 * updateTrayIcon. Every change of width goes through setLength, which keeps the window against the
 * screen's right edge and needs buildItemView to have run first.
 */
#include "StatusItemControl.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "platform/Alerts.h"
#include "platform/SystemTray.h"
#include "ui/statusitem/PerchStatusItem.h"
#include "ui/statusitem/StatusView.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QSystemTrayIcon>
#include <cmath>

namespace {

// The icon with the count written across its lower half, as large as it fits: trays show no text.
QPixmap imageWithCount(const QPixmap &image, const QString &count)
{
    // The canvas is 64 px square; after the 2 px margins on each side, the text may take 60 px.
    constexpr int Side = 64;
    constexpr int Margin = 2;
    QPixmap canvas(Side, Side);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(canvas.rect(), image);
    QFont font = QGuiApplication::font();
    font.setBold(true);
    font.setPixelSize(Side / 2);
    const qreal width = QFontMetricsF(font).horizontalAdvance(count);
    if (width > Side - 2 * Margin)
        font.setPixelSize(qMax(1, int(font.pixelSize() * (Side - 2 * Margin) / width)));
    const QRect band(0, Side / 2, Side, Side / 2);
    // A translucent dark band under white text keeps the count readable over any icon.
    painter.fillRect(band, QColor(0, 0, 0, 170));
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(band, Qt::AlignCenter, count);
    return canvas;
}

} // namespace

StatusItemControl::StatusItemControl(QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_statusImage(StatusImageResource)
{
    m_menu->setObjectName(QStringLiteral("statusMenu"));
    // The entries go in the order Shortcuts, Clips, Notes, Reminders, and setScriptsMenuStatus's
    // offset depends on that order.
    m_snippetsIconMenu = addFeatureMenu(new QMenu(m_menu.get()), ShortcutsEntry);
    m_clipsMenu = new QMenu(m_menu.get());
    m_clipsMenuItem = addFeatureMenu(m_clipsMenu, ClipsEntry);
    m_notesMenu = new QMenu(m_menu.get());
    m_notesMenuItem = addFeatureMenu(m_notesMenu, NotesEntry);
    m_reminderMenu = addFeatureMenu(new QMenu(m_menu.get()), RemindersEntry);
    m_menu->addSeparator();
    addSwitchEntries();
    m_menu->addAction(tr("Open Tallowfen"), this, &StatusItemControl::windowRequested)
        ->setObjectName(OpenEntry);
    m_menu->addAction(tr("Suggestions and Bug Reports..."), this, &StatusItemControl::suggestionsRequested)
        ->setObjectName(SuggestionsEntry);
    m_menu->addAction(tr("About Tallowfen"), this, &StatusItemControl::aboutRequested)
        ->setObjectName(AboutEntry);
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit Tallowfen"), qApp, &QCoreApplication::quit)->setObjectName(QuitEntry);
    // Titles and visibility are set only after all entries exist; the Scripts entry needs the
    // Shortcuts entry to find its place.
    reloadLocalization();
    setShortcutsMenuStatus();
    setClipsMenuStatus();
    setNotesMenuStatus();
    setScriptsMenuStatus();
    setRemindersMenuStatus();
    followSettings();
    // The window comes last, and only from here on can setLength and the status view be used.
    buildItemView();
}

StatusItemControl::~StatusItemControl() = default;

void StatusItemControl::buildItemView()
{
    // A frameless tool window that stays on top and takes no focus.
    m_parentView = std::make_unique<QWidget>(nullptr,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    m_parentView->setObjectName(QStringLiteral("statusWindow"));
    m_parentView->setWindowTitle(StatusWindowTitle);
    m_parentView->setAccessibleName(StatusWindowTitle);
    // A click on the item leaves the focus with the program the user works in.
    m_parentView->setAttribute(Qt::WA_ShowWithoutActivating);
    m_statusView = new StatusView(this, m_parentView.get());
    // No drop handler is set here, so no drop target lies over the window yet.
    m_perchItem = std::make_unique<PerchStatusItem>(*m_parentView);
    m_statusView->setImage(m_statusImage);
    setLength(IconLength);
}

QAction *StatusItemControl::addFeatureMenu(QMenu *submenu, const QString &name)
{
    QAction *item = m_menu->addMenu(submenu);
    item->setObjectName(name);
    return item;
}

void StatusItemControl::addSwitchEntries()
{
    // The triggered signal passes the new checked state on to systemMenuStart.
    m_onOffItem = m_menu->addAction(OnTitle, this, &StatusItemControl::systemMenuStart);
    m_onOffItem->setObjectName(OnOffEntry);
    m_onOffItem->setCheckable(true);
    m_onOffItem->setChecked(true);
    m_menu->addAction(tr("Preferences..."), this, &StatusItemControl::preferencesRequested)
        ->setObjectName(PreferencesEntry);
}

// A switch or the count may be changed in the settings, in the menu's own toggles or on a tab.
void StatusItemControl::followSettings()
{
    connect(&IOSMenuSettingsHolder::commonHolder(), &IOSMenuSettingsHolder::changed, this, [this] {
        setShortcutsMenuStatus();
        setClipsMenuStatus();
        setNotesMenuStatus();
        setScriptsMenuStatus();
        setRemindersMenuStatus();
    });
    connect(&MSettings::instance(), &MSettings::changed, this, [this] {
        // Only a change of the count setting adds or removes the label.
        if (const bool shown = MSettings::instance().clipsCountStatus(); shown != isClipTextShown())
            setClipTextShown(shown);
    });
}

void StatusItemControl::systemMenuStart(bool on)
{
    m_onOffItem->setChecked(on);
    m_onOffItem->setText(on ? OnTitle : OffTitle);
    setStatusImage(QPixmap(on ? StatusImageResource : OffStatusImageResource));
    emit expansionSwitched(on);
}

void StatusItemControl::show()
{
    // Nothing is done when the item is already in the tray or the window is already shown.
    if (m_trayIcon || m_parentView->isVisible())
        return;
    SystemTray &tray = Platform::get<SystemTray>();
    // m_keepsWindow keeps the window even when a tray exists.
    if (!m_keepsWindow && tray.isAvailable()) {
        moveIntoTray();
        return;
    }
    m_parentView->show();
    if (m_keepsWindow)
        return;
    // With no tray yet, the window shows and moves into the tray once one appears.
    connect(&tray, &SystemTray::appeared, this, [this, &tray] {
        if (!m_trayIcon && tray.isAvailable())
            moveIntoTray();
    });
}

void StatusItemControl::moveIntoTray()
{
    m_parentView->hide();
    m_trayIcon = new QSystemTrayIcon(this);
    m_trayIcon->setObjectName(QStringLiteral("trayIcon"));
    // The tray's own context menu stays unset: the hosts that show one keep it intact and the
    // menu pops up from here, as from the window.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        // Trigger opens the menu with the Ctrl state, and Context asks for the main window.
        if (reason == QSystemTrayIcon::Trigger)
            leftMouseDownWithCommand(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
        else if (reason == QSystemTrayIcon::Context)
            rightMouseDown();
    });
    updateTrayIcon();
    m_trayIcon->show();
}

void StatusItemControl::updateTrayIcon()
{
    if (!m_trayIcon)
        return;
    // The count is painted only while the label exists and the count holds text.
    const bool counted = m_clipTextView && !m_clipCount.isEmpty();
    m_trayIcon->setIcon(QIcon(counted ? imageWithCount(m_statusImage, m_clipCount) : m_statusImage));
    m_trayIcon->setToolTip(counted ? CountToolTip.arg(m_clipCount) : PlainToolTip);
}

// The Command flag changes nothing: the menu is the same either way.
void StatusItemControl::leftMouseDownWithCommand(bool)
{
    m_menu->popup(QCursor::pos());
}

void StatusItemControl::rightMouseDown()
{
    emit windowRequested();
}

void StatusItemControl::alertDropResult(PerchStatusItem &, const QString &, const QVariant &, bool clipAdded)
{
    // The alert text is chosen only by whether a clip was added.
    Platform::get<Alerts>().show({ DropAlertTitle, clipAdded ? ClipAddedText : ClipsOffText });
}

void StatusItemControl::setStatusImage(const QPixmap &image)
{
    // The image is kept so that tray icons painted later use it.
    m_statusImage = image;
    m_statusView->setImage(image);
    updateTrayIcon();
}

void StatusItemControl::reloadLocalization()
{
    m_snippetsIconMenu->setText(tr("Shortcuts"));
    m_clipsMenuItem->setText(tr("Clips"));
    m_notesMenuItem->setText(tr("Notes"));
    m_reminderMenu->setText(tr("Reminders"));
    // The Scripts submenu exists only while its switch is on.
    if (m_scriptsMenu)
        m_scriptsMenu->setTitle(tr("Scripts"));
}

void StatusItemControl::setShortcutsMenuStatus()
{
    m_snippetsIconMenu->setVisible(IOSMenuSettingsHolder::commonHolder().shortcutsEnabled());
}

void StatusItemControl::setClipsMenuStatus()
{
    m_clipsMenuItem->setVisible(IOSMenuSettingsHolder::commonHolder().clipsEnabled());
}

void StatusItemControl::setNotesMenuStatus()
{
    m_notesMenuItem->setVisible(IOSMenuSettingsHolder::commonHolder().notesEnabled());
}

void StatusItemControl::setRemindersMenuStatus()
{
    m_reminderMenu->setVisible(IOSMenuSettingsHolder::commonHolder().remindersEnabled());
}

// The Scripts entry comes and goes with its switch, three places below the Shortcuts entry.
void StatusItemControl::setScriptsMenuStatus()
{
    if (!IOSMenuSettingsHolder::commonHolder().scriptsEnabled()) {
        if (m_scriptsMenu) {
            // The entry is removed from the menu before its submenu is deleted, and the pointer is
            // cleared so a later call can rebuild it.
            m_menu->removeAction(m_scriptsMenu->menuAction());
            delete m_scriptsMenu;
            m_scriptsMenu = nullptr;
        }
        return;
    }
    if (m_scriptsMenu)
        return; // already there; a second one would be a duplicate entry
    const QList<QAction *> items = m_menu->actions();
    // With the entries in constructor order, Shortcuts is at 0 and index 3 is the Reminders entry,
    // so Scripts lands between Notes and Reminders; hidden entries still count.
    const qsizetype index = items.indexOf(m_snippetsIconMenu) + 3;
    m_scriptsMenu = new QMenu(tr("Scripts"), m_menu.get());
    m_scriptsMenu->setObjectName(QStringLiteral("scriptsMenu"));
    m_scriptsMenu->menuAction()->setObjectName(ScriptsEntry);
    // Filled as it opens, so it lists the scripts as they are then.
    connect(m_scriptsMenu, &QMenu::aboutToShow, this, [this] {
        // The submenu is cleared before the signal, so receivers fill an empty menu.
        m_scriptsMenu->clear();
        emit scriptsMenuAboutToShow(m_scriptsMenu);
    });
    // An index past the end gives a null before-action, and the menu is appended.
    m_menu->insertMenu(index < items.size() ? items.at(index) : nullptr, m_scriptsMenu);
}

QFont StatusItemControl::countFont()
{
    QFont font(CountFontFamily);
    font.setPixelSize(CountFontSize);
    return font;
}

void StatusItemControl::addClipTextView()
{
    // At most one label exists.
    if (m_clipTextView)
        return;
    m_clipTextView = new QLabel(m_parentView.get());
    m_clipTextView->setObjectName(QStringLiteral("clipTextView"));
    m_clipTextView->setAccessibleName(QStringLiteral("Newest clip length"));
    m_clipTextView->setGeometry(CountFrame);
    m_clipTextView->setFont(countFont());
    // Clicks go to the icon and drags to the drop target; the text only shows.
    m_clipTextView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Stacked under the status view, with clicks passing through it.
    m_clipTextView->stackUnder(m_statusView);
    m_clipTextView->show();
    updateTrayIcon();
}

void StatusItemControl::removeClipTextView()
{
    delete m_clipTextView;
    m_clipTextView = nullptr;
    // The count is cleared and the width returns to the icon's length.
    m_clipCount.clear();
    setLength(IconLength);
    updateTrayIcon();
}

void StatusItemControl::setClipCount(const QString &count)
{
    // The text is stored only while the label exists, but the width follows the count either way.
    if (m_clipTextView) {
        m_clipCount = count;
        m_clipTextView->setText(count);
    }
    const QFontMetricsF metrics(countFont());
    // A count 17.3 px wide gives ceil 18 plus CountMargin.
    setLength(int(std::ceil(metrics.size(Qt::TextSingleLine, count).width())) + CountMargin);
    updateTrayIcon();
}

// The window keeps its right edge at the screen's right edge as it grows and shrinks.
void StatusItemControl::setLength(int length)
{
    m_length = length;
    m_parentView->resize(length, ItemHeight);
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // right() is the last pixel column, hence the +1: with the available right edge at 1919
        // and a length of 30, x is 1890. Without a primary screen the window is only resized.
        m_parentView->move(area.right() + 1 - length, area.top());
    }
}
