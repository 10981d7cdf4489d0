#pragma once

#include <QList>

class QAction;

// The path of tags down a menu tree to an item, by which the insert menu knows which item was chosen
// without looking at its title.
class MenuTagPath
{
public:
    // The tags of a menu item and of the items above it, top-level item first.
    static QList<int> indexPathForSender(const QAction *item);
};
