/*
 * Fills the Reminders submenu from the tree's myReminder nodes at each opening, recursing through
 * container nodes into nested submenus. Each action carries its index among its siblings, and leaf
 * actions also carry their reminder's uid as a dynamic property. A pick reads that uid again and
 * checks it against the reminders under the tree's top nodes before it asks for the editor, so a
 * reminder removed since the menu was built is ignored. m_tree is a QPointer and becomes null if
 * the tree is destroyed.
 */
#include "ReminderMenuController.h"

#include "model/IOSMenuSettingsHolder.h"

#include <QMenu>

namespace {

// A menu shows "&" as a mnemonic marker unless it is doubled.
QString menuTitle(const QString &title)
{
    // For example, "R&D" becomes "R&&D".
    return QString(title).replace(QLatin1Char('&'), QLatin1String("&&"));
}

} // namespace

ReminderMenuController::ReminderMenuController(RDict &tree, QObject *parent)
    : QObject(parent)
    , m_tree(&tree)
{ }

void ReminderMenuController::fillReminderMenu(QMenu *menu)
{
    menu->clear();
    // Clearing comes first, so the menu ends empty while reminders are off or the tree is gone.
    if (!IOSMenuSettingsHolder::commonHolder().remindersEnabled() || !m_tree)
        return;
    QAction *manager = menu->addAction(ManagerTitle);
    manager->setObjectName(QStringLiteral("remindersManagerItem"));
    connect(manager, &QAction::triggered, this, &ReminderMenuController::createReminder);
    createRemMenu(menu, m_tree->myReminder());
}

void ReminderMenuController::createRemMenu(QMenu *menu, const ReminderNodeList &nodes)
{
    // The tag is the node's index within its own list, so it starts again at 0 in each submenu.
    for (int tag = 0; tag < nodes.size(); ++tag)
        createRemItem(menu, nodes.at(tag), tag);
}

QAction *ReminderMenuController::createRemItem(QMenu *menu, const ReminderNode::Ptr &node, int tag)
{
    const std::shared_ptr<ReminderTreeNode> data = node->representedObject();
    // Containers become submenus parented to the menu, and the index tag goes on their menu
    // action.
    if (data->isContainer()) {
        auto *submenu = new QMenu(menuTitle(data->name()), menu);
        submenu->setTitle(menuTitle(data->name()));
        createRemMenu(submenu, node->childNodes());
        QAction *item = menu->addMenu(submenu);
        item->setData(tag);
        return item;
    }
    QAction *item = menu->addAction(menuTitle(data->name()));
    item->setData(tag);
    // A leaf without a reminder gets no uid, and editReminder ignores a pick of it.
    if (const Reminder *reminder = data->reminder())
        item->setProperty("reminderUid", reminder->uid);
    connect(item, &QAction::triggered, this, [this, item] { editReminder(item); });
    return item;
}

bool ReminderMenuController::holdsReminder(const QString &uid) const
{
    // Only the direct children of each top node are searched; a reminder nested deeper is not
    // found here.
    for (const ReminderNode::Ptr &list : m_tree->myReminder()) {
        for (const ReminderNode::Ptr &node : list->childNodes()) {
            const Reminder *reminder = node->representedObject()->reminder();
            if (reminder && reminder->uid == uid)
                return true;
        }
    }
    return false;
}

void ReminderMenuController::editReminder(QAction *item)
{
    const QString uid = item ? item->property("reminderUid").toString() : QString();
    // m_tree is checked before holdsReminder, which dereferences it.
    if (uid.isEmpty() || !m_tree || !holdsReminder(uid))
        return;
    emit reminderRequested(uid);
}

void ReminderMenuController::createReminder()
{
    emit remindersTabRequested();
}

void ReminderMenuController::enableDisableReminder()
{
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    switches.setIsReminderActive(!switches.isReminderActive());
    // The signal carries the switch's value after the flip.
    emit remindersSwitched(switches.isReminderActive());
}
