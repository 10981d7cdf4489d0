/*
 * Builds a reminder list node and appends one reminder child per name, in the order given.
 */
#include "ReminderSamples.h"

namespace ReminderSamples {

ReminderNode::Ptr listNode(const QString &title, const QStringList &reminders)
{
    // The list data is given the title twice and an empty third value.
    auto list = ReminderNode::create(ReminderTreeNode::nodeReminderList(title, { title, title, {} }));
    for (const QString &name : reminders) {
        Reminder reminder;
        reminder.uid = name;
        reminder.title = name;
        list->appendChild(ReminderNode::create(ReminderTreeNode::nodeDataReminder(name, reminder)));
    }
    return list;
}

} // namespace ReminderSamples
