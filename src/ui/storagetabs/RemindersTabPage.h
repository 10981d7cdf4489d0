#pragma once

#include <QWidget>

class EKReminderStoreHolder;
class ListController;
class ReminderEditor;
class QListView;
class QPushButton;
class QSplitter;
class RDict;

// The page of the main window's Reminders tab: the reminders' on/off switch,
// the reminder lists, the open reminders of the chosen list, each with its
// add and remove buttons, and the editor of the reminder chosen there.
class RemindersTabPage : public QWidget
{
    Q_OBJECT

public:
    static inline const QString PrimarySplitName = QStringLiteral("Reminders SplitView");
    static inline const QString SecondarySplitName = QStringLiteral("Reminders SubSplitView");

    RemindersTabPage(RDict &tree, EKReminderStoreHolder &holder, QWidget *parent = nullptr);

    ListController &controller() const { return *m_controller; }
    QSplitter *primary() const { return m_primary; }
    QSplitter *secondary() const { return m_secondary; }
    ReminderEditor &editor() const { return *m_editor; }

private:
    QWidget *makeColumn(QListView *table, QPushButton *add, QPushButton *remove);

    QSplitter *m_primary;
    QSplitter *m_secondary;
    ReminderEditor *m_editor;
    ListController *m_controller = nullptr;
};
