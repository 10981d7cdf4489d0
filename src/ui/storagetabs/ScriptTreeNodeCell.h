#pragma once

#include "ui/widgets/IconListCell.h"

#include <QStyledItemDelegate>

// Draws the rows of the Scripts tab's script list as their text alone, a
// little wider than the text, like the other rows of the family.
class ScriptTreeNodeCell : public IconListCell<QStyledItemDelegate>
{
public:
    using IconListCell::IconListCell;

    QPixmap iconFor(const QModelIndex &) const override { return {}; }
};
