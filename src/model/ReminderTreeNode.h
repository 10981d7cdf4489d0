#pragma once

#include "foundation/TreeNode.h"
#include "platform/ReminderStore.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <variant>

// The data of one node of the reminder tree: a list (a container holding its
// list of the reminder store) or a reminder (holding the stored reminder).
// It is shaped like a shortcut node, but the reminder code reads only the
// name, the payload and whether the node is a container.
class ReminderTreeNode
{
public:
    using Payload = std::variant<std::monostate, ReminderList, Reminder>;

    // A container named "Untitled" for all applications, without applications or payload.
    ReminderTreeNode();
    ReminderTreeNode(const QString &name, bool container, bool selectable, bool expandable, qint64 status,
        const Payload &expansion, const QStringList &apps);

    static std::shared_ptr<ReminderTreeNode> nodeReminderList(const QString &title, const ReminderList &list);
    static std::shared_ptr<ReminderTreeNode> nodeDataReminder(const QString &title, const Reminder &reminder);

    const QString &name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    bool isContainer() const { return m_container; }
    bool isSelectable() const { return m_selectable; }
    bool isExpandable() const { return m_expandable; }
    std::optional<qint32> statusApp() const { return m_statusApp; }
    const QStringList &selectedApps() const { return m_selectedApps; }
    bool shouldInsertSpace() const { return m_shouldInsertSpace; }
    const QString &label() const { return m_label; }

    const Payload &expansion() const { return m_expansion; }
    void setExpansion(const Payload &expansion) { m_expansion = expansion; }
    // The payload as a list or a reminder; null when it is something else.
    const ReminderList *list() const { return std::get_if<ReminderList>(&m_expansion); }
    const Reminder *reminder() const { return std::get_if<Reminder>(&m_expansion); }

    // Lists sort before reminders and equal each other; reminders sort by title, ignoring case.
    int compare(const ReminderTreeNode &other) const;

private:
    QString m_name;
    bool m_container = true;
    bool m_selectable = true;
    bool m_expandable = true;
    std::optional<qint32> m_statusApp;
    QStringList m_selectedApps;
    bool m_shouldInsertSpace = false;
    QString m_label;
    Payload m_expansion;
};

using ReminderNode = TreeNode<ReminderTreeNode>;
using ReminderNodeList = QList<ReminderNode::Ptr>;
