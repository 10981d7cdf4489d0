/*
 * Connects the status menu's submenus to their controllers and adds the feature switches. Clips
 * and Notes are filled as they open, the status item's Scripts request goes to the scripts
 * controller, and clip or note picks go to the engine's menu paste. Each switch is a checkable
 * action placed before the status menu's first separator and re-checked from the shared settings
 * holder whenever that changes; addReminders adds one more switch the same way.
 */
#include "StatusSubmenus.h"

#include "engine/Engine.h"
#include "model/IOSMenuSettingsHolder.h"
#include "ui/statusitem/ClipsSubmenuController.h"
#include "ui/statusitem/NotesSubmenuController.h"
#include "ui/statusitem/ReminderMenuController.h"
#include "ui/statusitem/ScriptsMenuController.h"
#include "ui/statusitem/StatusItemControl.h"

#include <QMenu>
#include <algorithm>

StatusSubmenus::StatusSubmenus(StatusItemControl &statusItem, Engine &engine, QObject *parent)
    : QObject(parent)
    , m_statusItem(statusItem)
    , m_clips(new ClipsSubmenuController(this))
    , m_notes(new NotesSubmenuController(this))
    , m_scripts(new ScriptsMenuController(engine, this))
{
    // The controllers are children of this object, so the lambdas below hold references to them;
    // each connection has this or the engine as context and ends with it.
    ClipsSubmenuController &clips = *m_clips;
    NotesSubmenuController &notes = *m_notes;
    QMenu *clipsMenu = statusItem.clipsMenu();
    QMenu *notesMenu = statusItem.notesMenu();
    connect(clipsMenu, &QMenu::aboutToShow, this, [clipsMenu, &clips] { clips.fillClipsMenu(clipsMenu); });
    connect(notesMenu, &QMenu::aboutToShow, this, [notesMenu, &notes] { notes.fillNotesMenu(notesMenu); });
    connect(&statusItem, &StatusItemControl::scriptsMenuAboutToShow, m_scripts,
        &ScriptsMenuController::fillScriptsMenu);
    connect(&engine, &Engine::clipsListRequested, this, &StatusSubmenus::showClipsList);
    const auto paste = [&engine](const PlainOrStyledText &text) { engine.pasteMenuPick(text); };
    connect(&clips, &ClipsSubmenuController::pasteRequested, &engine, paste);
    connect(&notes, &NotesSubmenuController::pasteRequested, &engine, paste);

    // The separator is found once, here, and every switch is placed before it, including the
    // reminders' switch added later; with no separator, insertAction given null appends the
    // switches at the menu's end.
    const QList<QAction *> entries = statusItem.menu()->actions();
    const auto separator
        = std::find_if(entries.begin(), entries.end(), [](QAction *entry) { return entry->isSeparator(); });
    m_togglesEnd = separator != entries.end() ? *separator : nullptr;
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    // Each switch is inserted before the same action, so they stand in the order added: clips,
    // notes, scripts.
    addToggle(
        ClipsToggleTitle, ClipsToggleEntry, [&switches] { return switches.clipsEnabled(); },
        [&clips] { clips.enableDisableClips(); });
    addToggle(
        NotesToggleTitle, NotesToggleEntry, [&switches] { return switches.notesEnabled(); },
        [&notes] { notes.enableDisableNotes(); });
    addToggle(
        ScriptsToggleTitle, ScriptsToggleEntry, [&switches] { return switches.scriptsEnabled(); },
        [] { ScriptsMenuController::enableDisableScripts(); });
}

StatusSubmenus::~StatusSubmenus() = default;

void StatusSubmenus::addReminders(ReminderMenuController &reminders)
{
    QMenu *menu = m_statusItem.menu()->findChild<QAction *>(StatusItemControl::RemindersEntry)->menu();
    connect(menu, &QMenu::aboutToShow, &reminders, [menu, &reminders] { reminders.fillReminderMenu(menu); });
    addToggle(
        ReminderMenuController::ToggleTitle, ReminderMenuController::ToggleEntry,
        [] { return IOSMenuSettingsHolder::commonHolder().remindersEnabled(); },
        [&reminders] { reminders.enableDisableReminder(); });
}

void StatusSubmenus::addToggle(
    const QString &title, const QString &name, std::function<bool()> isOn, std::function<void()> flip)
{
    auto *toggle = new QAction(title, m_statusItem.menu());
    toggle->setObjectName(name);
    toggle->setCheckable(true);
    // The mark starts from the setting; a click toggles the check and calls flip, and the settings
    // signal then sets the mark from the setting again.
    toggle->setChecked(isOn());
    m_statusItem.menu()->insertAction(m_togglesEnd, toggle);
    connect(toggle, &QAction::triggered, this, [flip = std::move(flip)] { flip(); });
    // The switch may also change in the settings: the mark follows it.
    connect(&IOSMenuSettingsHolder::commonHolder(), &IOSMenuSettingsHolder::changed, toggle,
        [toggle, isOn = std::move(isOn)] { toggle->setChecked(isOn()); });
}

void StatusSubmenus::showClipsList(const QPoint &point)
{
    // The list is made once and refilled at each request, so it shows the clips as they stand at
    // that moment.
    if (!m_clipsList) {
        m_clipsList = std::make_unique<QMenu>(ClipsListTitle);
        m_clipsList->setObjectName(QStringLiteral("clipsList"));
    }
    m_clips->fillClipsMenuForStatusBar(m_clipsList.get());
    if (!m_clipsList->isEmpty())
        m_clipsList->popup(point);
}
