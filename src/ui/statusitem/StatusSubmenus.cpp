#include "StatusSubmenus.h"

#include "engine/Engine.h"
#include "engine/Paster.h"
#include "engine/ScriptsMenuController.h"
#include "model/IOSMenuSettingsHolder.h"
#include "ui/statusitem/ClipsSubmenuController.h"
#include "ui/statusitem/NotesSubmenuController.h"
#include "ui/statusitem/ReminderMenuController.h"
#include "ui/statusitem/StatusItemControl.h"

#include <QMenu>
#include <algorithm>

StatusSubmenus::StatusSubmenus(StatusItemControl &statusItem, Engine &engine, QObject *parent)
    : QObject(parent)
    , m_statusItem(statusItem)
    , m_engine(engine)
{
    ClipsSubmenuController &clips = ClipsSubmenuController::defaultController();
    NotesSubmenuController &notes = NotesSubmenuController::defaultController();
    QMenu *clipsMenu = statusItem.clipsMenu();
    QMenu *notesMenu = statusItem.notesMenu();
    connect(clipsMenu, &QMenu::aboutToShow, this, [clipsMenu, &clips] { clips.fillClipsMenu(clipsMenu); });
    connect(notesMenu, &QMenu::aboutToShow, this, [notesMenu, &notes] { notes.fillNotesMenu(notesMenu); });
    connect(&engine, &Engine::clipsListRequested, &clips, &ClipsSubmenuController::fillClipsMenuForStatusBar);
    const auto paste = [this](const PlainOrStyledText &text) {
        if (Paster *paster = m_engine.starter().replaceThread().paster())
            paster->OnMenuClickPateClipShortcutNotes(text);
    };
    connect(&clips, &ClipsSubmenuController::pasteRequested, this, paste);
    connect(&notes, &NotesSubmenuController::pasteRequested, this, paste);

    const QList<QAction *> entries = statusItem.menu()->actions();
    const auto separator
        = std::find_if(entries.begin(), entries.end(), [](QAction *entry) { return entry->isSeparator(); });
    m_togglesEnd = separator != entries.end() ? *separator : nullptr;
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    addToggle(
        ClipsToggleTitle, ClipsToggleEntry, [&switches] { return switches.clipsEnabled(); },
        [this, &clips] {
            clips.enableDisableClips();
            m_statusItem.setClipsMenuStatus();
        });
    addToggle(
        NotesToggleTitle, NotesToggleEntry, [&switches] { return switches.notesEnabled(); },
        [this, &notes] {
            notes.enableDisableNotes();
            m_statusItem.setNotesMenuStatus();
        });
    addToggle(
        ScriptsToggleTitle, ScriptsToggleEntry, [&switches] { return switches.scriptsEnabled(); },
        [this] {
            ScriptsMenuController::defaultController().enableDisableScripts();
            m_statusItem.setScriptsMenuStatus();
        });
}

void StatusSubmenus::addReminders(ReminderMenuController &reminders)
{
    QMenu *menu = m_statusItem.menu()->findChild<QAction *>(StatusItemControl::RemindersEntry)->menu();
    connect(menu, &QMenu::aboutToShow, &reminders, [menu, &reminders] { reminders.fillReminderMenu(menu); });
    addToggle(
        ReminderMenuController::ToggleTitle, ReminderMenuController::ToggleEntry,
        [] { return IOSMenuSettingsHolder::commonHolder().remindersEnabled(); },
        [this, &reminders] {
            reminders.enableDisableReminder();
            m_statusItem.setRemindersMenuStatus();
        });
}

void StatusSubmenus::addToggle(
    const QString &title, const QString &name, std::function<bool()> isOn, std::function<void()> flip)
{
    auto *toggle = new QAction(title, m_statusItem.menu());
    toggle->setObjectName(name);
    toggle->setCheckable(true);
    toggle->setChecked(isOn());
    m_statusItem.menu()->insertAction(m_togglesEnd, toggle);
    connect(toggle, &QAction::triggered, this, [flip] { flip(); });
    // The switch may also change in the settings: the mark follows it.
    connect(&IOSMenuSettingsHolder::commonHolder(), &IOSMenuSettingsHolder::changed, toggle,
        [toggle, isOn] { toggle->setChecked(isOn()); });
}
