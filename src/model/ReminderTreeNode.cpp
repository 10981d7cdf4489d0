/*
 * Builds the data of reminder tree nodes, by default an untitled container whose space flag comes
 * from the settings. It also orders nodes so that containers come before reminders.
 */
#include "ReminderTreeNode.h"

#include "model/MSettings.h"
#include "model/ShortcutTreeNode.h"

ReminderTreeNode::ReminderTreeNode()
    : m_name(ShortcutTreeNode::UntitledName)
    , m_shouldInsertSpace(MSettings::insertSpaceForNewShortcuts())
{ }

ReminderTreeNode::ReminderTreeNode(const QString &name, bool container, bool selectable, bool expandable,
    qint64 status, const Payload &expansion, const QStringList &apps)
    : ReminderTreeNode()
{
    m_name = name;
    m_container = container;
    m_selectable = selectable;
    m_expandable = expandable;
    // The status is narrowed to 32 bits.
    m_statusApp = qint32(status);
    m_expansion = expansion;
    m_selectedApps = apps;
}

std::shared_ptr<ReminderTreeNode> ReminderTreeNode::nodeReminderList(
    const QString &title, const ReminderList &list)
{
    auto node = std::make_shared<ReminderTreeNode>();
    // The container flag keeps its default of true, so a list node counts as a container.
    node->m_name = title;
    node->m_expansion = list;
    return node;
}

std::shared_ptr<ReminderTreeNode> ReminderTreeNode::nodeDataReminder(
    const QString &title, const Reminder &reminder)
{
    return std::make_shared<ReminderTreeNode>(title, false, true, true, 0, reminder, QStringList());
}

int ReminderTreeNode::compare(const ReminderTreeNode &other) const
{
    // Worked case: a list against a reminder gives 0 - 1... rather 1 - 0 reversed: this list (1)
    // against another reminder (0) gives 0 - 1 = -1, so the list sorts first, and two lists give 1
    // - 1 = 0.
    if (m_container || other.m_container)
        return int(other.m_container) - int(m_container);
    return m_name.compare(other.m_name, Qt::CaseInsensitive);
}
