#include "MenuTagPath.h"

#include <QAction>
#include <QMenu>

QList<int> MenuTagPath::indexPathForSender(const QAction *item)
{
    QList<int> path;
    while (item) {
        path.prepend(item->data().toInt());
        const QAction *parentItem = nullptr;
        for (QObject *holder : item->associatedObjects()) {
            auto *menu = qobject_cast<QMenu *>(holder);
            // A menu's own item is an item only when it stands in another menu.
            if (menu && menu->menuAction() != item && !menu->menuAction()->associatedObjects().isEmpty()) {
                parentItem = menu->menuAction();
                break;
            }
        }
        item = parentItem;
    }
    return path;
}
