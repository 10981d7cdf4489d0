#pragma once

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>

class ClipsSubmenuController;
class Engine;
class NotesSubmenuController;
class QAction;
class QMenu;
class ReminderMenuController;
class ScriptsMenuController;
class StatusItemControl;

// Ties the status menu's Clips, Notes and Scripts submenus and the
// screen-edge clips list, which opens where the engine asks, to their
// controllers: each is filled as it opens, a picked clip or note is pasted by
// the engine as a menu pick and a picked script is run by it. Adds the
// switches of the clips, notes and scripts features to the menu's top level,
// checked while the feature is on; the status item shows or hides the
// feature's entry as the switch changes.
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
    static inline const QString ClipsListTitle = QStringLiteral("Contextual Menu");

    StatusSubmenus(StatusItemControl &statusItem, Engine &engine, QObject *parent = nullptr);
    ~StatusSubmenus() override;

    // The screen-edge clips list, filled with the newest clips and shown at the point; it stays shut
    // when there is no clip to show.
    void showClipsList(const QPoint &point);
    // The controllers of the Clips and Notes submenus, for the window to follow what they ask for.
    ClipsSubmenuController &clips() const { return *m_clips; }
    NotesSubmenuController &notes() const { return *m_notes; }

    // Fills the Reminders submenu through the controller at each opening, and adds the reminders'
    // switch beside the others.
    void addReminders(ReminderMenuController &reminders);

private:
    void addToggle(
        const QString &title, const QString &name, std::function<bool()> isOn, std::function<void()> flip);

    StatusItemControl &m_statusItem;
    ClipsSubmenuController *m_clips;
    NotesSubmenuController *m_notes;
    ScriptsMenuController *m_scripts;
    // Made when first shown.
    std::unique_ptr<QMenu> m_clipsList;
    // The separator after the feature entries; the switches go before it.
    QAction *m_togglesEnd = nullptr;
};
