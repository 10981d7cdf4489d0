#pragma once

#include <QObject>
#include <QString>
#include <functional>

class Engine;
class QAction;
class QMenu;
class ReminderMenuController;
class StatusItemControl;

// Ties the status menu's Clips and Notes submenus and the screen-edge clips
// list to their controllers: each is filled as it opens, and a picked clip or
// note is pasted by the engine as a menu pick. Adds the switches of the clips,
// notes and scripts features to the menu's top level, checked while the
// feature is on; flipping one shows or hides the feature's entry.
class StatusSubmenus : public QObject
{
    Q_OBJECT

public:
    static inline const QString ClipsToggleTitle = QStringLiteral("Clips Enabled");
    static inline const QString NotesToggleTitle = QStringLiteral("Notes Enabled");
    static inline const QString ScriptsToggleTitle = QStringLiteral("Scripts Enabled");
    static inline const QString ClipsToggleEntry = QStringLiteral("clipsEnabledItem");
    static inline const QString NotesToggleEntry = QStringLiteral("notesEnabledItem");
    static inline const QString ScriptsToggleEntry = QStringLiteral("scriptsEnabledItem");

    StatusSubmenus(StatusItemControl &statusItem, Engine &engine, QObject *parent = nullptr);

    // Fills the Reminders submenu through the controller at each opening, and adds the reminders'
    // switch beside the others.
    void addReminders(ReminderMenuController &reminders);

private:
    void addToggle(
        const QString &title, const QString &name, std::function<bool()> isOn, std::function<void()> flip);

    StatusItemControl &m_statusItem;
    Engine &m_engine;
    // The separator after the feature entries; the switches go before it.
    QAction *m_togglesEnd = nullptr;
};
