#pragma once

#include "model/ReminderTreeModel.h"

#include <QObject>
#include <QPointer>

class EKReminderStoreHolder;
class QListView;

// The Reminders tab's two lists: the reminder lists, and the open reminders
// of the list chosen there. Every fetch of the store rebuilds the tree from
// its answer in one go; adding, removing and dragging write to the store at
// once and change the tree row by row. The search predicate the tree holds
// hides the reminders it does not accept, by title or notes. It is the door through which the
// new-reminder hot key and the selection popup add reminders.
class ListController : public QObject
{
    Q_OBJECT

public:
    static inline const QString NewListTitle = QStringLiteral("Reminders");
    static inline const QString NewReminderTitle = QStringLiteral("Reminder");
    static inline const QString ErrorTitle = QStringLiteral("Reminders");

    ListController(RDict &tree, EKReminderStoreHolder &holder, QListView &listTable, QListView &reminderTable,
        QObject *parent = nullptr);

    ReminderTreeModel &model() { return m_model; }
    // The list nodes, each holding its reminders.
    const ReminderNodeList &content() const { return m_tree.myReminder(); }

    void fetchReminders();
    // Adds a reminder node made by the user to the chosen list, unless it is there already, and asks for
    // the tab. Does nothing while reminders are switched off.
    void insertReminderCreated(const ReminderNode::Ptr &node);
    // The buttons' actions.
    void addList();
    void addReminder();
    // A saved reminder of a text handed over from elsewhere, as addReminder() makes one: its title is the
    // text's first line (NewReminderTitle when that is empty), its notes the whole text when it holds
    // more.
    void addReminderOfText(const QString &text);
    void removeList();
    void removeReminder();
    // Hands the chosen reminder, or none, to the editor.
    void reminderClicked();
    // Chooses the reminder with the uid in the lists, as the user would.
    bool selectReminder(const QString &uid);

    // The data of the node at the path (first index: list, second: reminder); null where a position
    // is out of range.
    std::shared_ptr<ReminderTreeNode> nodeForPath(const QList<int> &path) const;
    ReminderNode::Ptr selectedList() const;
    ReminderNode::Ptr selectedReminder() const;

signals:
    // The window should turn to the Reminders tab.
    void showRequested();
    // The reminder chosen in the lists; none when no reminder is.
    void reminderChosen(const std::optional<Reminder> &reminder);

private:
    // Builds the whole tree from one answer of the store, keeping what was chosen.
    void build(const ReminderSnapshot &snapshot);
    void select(QListView &table, const QModelIndex &index);
    void listChosen();
    // Hides the shown list's reminders that the search predicate does not accept.
    void applyPredicate();
    void moveReminders(const ReminderNodeList &reminders, const ReminderNode::Ptr &list);
    void saveNewReminder(const QString &title, const QString &notes);
    // Tells the user that the store refused; false then.
    bool succeeded(const ResultError &result, const QString &what) const;

    RDict &m_tree;
    EKReminderStoreHolder &m_holder;
    ReminderTreeModel m_model;
    QListView &m_listTable;
    QListView &m_reminderTable;
    bool m_rebuilding = false;
};
