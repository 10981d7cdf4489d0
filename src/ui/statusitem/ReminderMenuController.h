#pragma once

#include "model/RDict.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

// Fills the status menu's Reminders submenu afresh each time it opens, from
// the reminder tree the Reminders tab shows: "Manager..." first, then one
// item per list with a submenu of its reminders. Each item is tagged with
// its place in its menu, and a reminder's item also carries the reminder's
// uid, by which a pick finds it: one gone since the menu opened does nothing.
class ReminderMenuController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ManagerTitle = QStringLiteral("Manager...");
    static inline const QString MenuTitle = QStringLiteral("autogenereated menu");
    static inline const QString ToggleTitle = QStringLiteral("Reminders Enabled");
    static inline const QString ToggleEntry = QStringLiteral("remindersEnabledItem");

    explicit ReminderMenuController(RDict &tree, QObject *parent = nullptr);

    // Empties the menu and, while reminders are on, fills it.
    void fillReminderMenu(QMenu *menu);
    // Opens the reminder of the item in the editor.
    void editReminder(QAction *item);
    void createReminder();
    // Flips the reminders switch.
    void enableDisableReminder();

signals:
    // The Reminders tab is to show the reminder of the uid in its editor.
    void reminderRequested(const QString &uid);
    void remindersTabRequested();
    // The switch was flipped here; true when reminders are now off.
    void remindersSwitched(bool off);

private:
    void createRemMenu(QMenu *menu, const ReminderNodeList &nodes);
    QAction *createRemItem(QMenu *menu, const ReminderNode::Ptr &node, int tag);
    bool holdsReminder(const QString &uid) const;

    QPointer<RDict> m_tree;
};
