#pragma once

#include "ui/shortcuts/LargeToolTipCell.h"
#include "ui/widgets/IconListCell.h"

#include <QPixmap>

// Draws the rows of the Shortcuts tab's group and shortcut lists: a group
// after a folder, a shortcut after a grey dot when its expansion is plain
// text and a green one otherwise (styled, or none yet), anything that is no
// node of the tab's model as its text alone. A name cut off shows whole in
// the large frame of LargeToolTipCell.
class ShortcutTreeNodeCell : public IconListCell<LargeToolTipCell>
{
public:
    explicit ShortcutTreeNodeCell(QObject *parent = nullptr);

    // The node is read through the list's model, a ShortcutFilterModel.
    QPixmap iconFor(const QModelIndex &index) const override;

private:
    ListCellGeometry::NodeIcons m_icons;
};
