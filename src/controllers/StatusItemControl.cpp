/*
 * Builds the tray icon's status menu and keeps it in step with the feature switches, the language
 * and the icon picture. The constructor adds the four feature submenus, then Open, About and Quit,
 * and finally applies titles and switches. Each set...MenuStatus method reads the common
 * IOSMenuSettingsHolder when called, so it must be called again after its switch changes. The tray
 * icon itself exists only after show. The clip-count text and the item length are only stored here
 * and read back through the accessors.
 */
#include "StatusItemControl.h"

#include "engine/ScriptsMenuController.h"
#include "model/IOSMenuSettingsHolder.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QMenu>
#include <QSystemTrayIcon>
#include <cmath>

StatusItemControl::StatusItemControl(QObject *parent)
    : QObject(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_statusImage(StatusImageResource)
{
    m_menu->setObjectName(QStringLiteral("statusMenu"));
    // Entry texts are left empty here and set by reloadLocalization once all entries exist.
    m_snippetsIconMenu = addFeatureMenu(new QMenu(m_menu.get()), ShortcutsEntry);
    m_clipsMenu = new QMenu(m_menu.get());
    m_clipsMenuItem = addFeatureMenu(m_clipsMenu, ClipsEntry);
    m_notesMenu = new QMenu(m_menu.get());
    m_notesMenuItem = addFeatureMenu(m_notesMenu, NotesEntry);
    m_reminderMenu = addFeatureMenu(new QMenu(m_menu.get()), RemindersEntry);
    m_menu->addSeparator();
    m_menu->addAction(tr("Open Tallowfen"), this, &StatusItemControl::windowRequested)
        ->setObjectName(OpenEntry);
    m_menu->addAction(tr("About Tallowfen"), this, &StatusItemControl::aboutRequested)
        ->setObjectName(AboutEntry);
    m_menu->addSeparator();
    m_menu->addAction(tr("Quit Tallowfen"), qApp, &QCoreApplication::quit)->setObjectName(QuitEntry);
    // These calls need the actions made above; setScriptsMenuStatus places Scripts relative to the
    // Shortcuts entry, so it has to run after the menu is complete.
    reloadLocalization();
    setShortcutsMenuStatus();
    setClipsMenuStatus();
    setNotesMenuStatus();
    setScriptsMenuStatus();
    setRemindersMenuStatus();
}

StatusItemControl::~StatusItemControl() = default;

QAction *StatusItemControl::addFeatureMenu(QMenu *submenu, const QString &name)
{
    QAction *item = m_menu->addMenu(submenu);
    item->setObjectName(name);
    return item;
}

void StatusItemControl::show()
{
    // Returns without an icon when the desktop has no tray, so a later call can try again.
    if (m_trayIcon || !QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_trayIcon = new QSystemTrayIcon(QIcon(m_statusImage), this);
    // The context activation asks for the window; any other activation, such as a click or double
    // click, pops up the menu at the pointer.
    connect(m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context)
            emit windowRequested();
        else
            m_menu->popup(QCursor::pos());
    });
    m_trayIcon->show();
}

void StatusItemControl::setStatusImage(const QPixmap &image)
{
    m_statusImage = image;
    // Before show the picture is only stored, and it is used when the icon is made.
    if (m_trayIcon)
        m_trayIcon->setIcon(QIcon(m_statusImage));
}

void StatusItemControl::reloadLocalization()
{
    m_snippetsIconMenu->setText(tr("Shortcuts"));
    m_clipsMenuItem->setText(tr("Clips"));
    m_notesMenuItem->setText(tr("Notes"));
    m_reminderMenu->setText(tr("Reminders"));
    // The Scripts submenu exists only while scripts are on; when it is made later it gets its
    // title at creation.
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
            // The pointer is nulled so scriptsMenu() returns null and a later switch-on builds a
            // fresh submenu.
            m_menu->removeAction(m_scriptsMenu->menuAction());
            delete m_scriptsMenu;
            m_scriptsMenu = nullptr;
        }
        return;
    }
    if (m_scriptsMenu)
        return; // already there; a second one would be a duplicate entry
    const QList<QAction *> items = m_menu->actions();
    // With Shortcuts at 0, Clips 1, Notes 2 and Reminders 3, the index is 3, so Scripts is
    // inserted before Reminders. An index past the end inserts before null, which appends.
    const qsizetype index = items.indexOf(m_snippetsIconMenu) + 3;
    m_scriptsMenu = new QMenu(tr("Scripts"), m_menu.get());
    m_scriptsMenu->menuAction()->setObjectName(ScriptsEntry);
    // Filled as it opens, so it lists the scripts as they are then.
    connect(m_scriptsMenu, &QMenu::aboutToShow, this,
        [this] { ScriptsMenuController::defaultController().fillScriptsMenu(m_scriptsMenu); });
    m_menu->insertMenu(index < items.size() ? items.at(index) : nullptr, m_scriptsMenu);
}

void StatusItemControl::addClipTextView()
{
    m_clipTextShown = true;
}

void StatusItemControl::removeClipTextView()
{
    m_clipTextShown = false;
    // Hiding the count also drops the kept text and gives the item back the icon's length alone.
    m_clipCount.clear();
    m_length = IconLength;
}

void StatusItemControl::setClipCount(const QString &count)
{
    if (m_clipTextShown)
        m_clipCount = count;
    // The length follows the width even while the text is hidden: a count 29.2 wide rounds up to
    // 30, giving 30 + 22 = 52.
    const QFontMetricsF metrics(QFont(CountFontFamily, CountFontPointSize));
    m_length = int(std::ceil(metrics.size(Qt::TextSingleLine, count).width())) + CountMargin;
}
