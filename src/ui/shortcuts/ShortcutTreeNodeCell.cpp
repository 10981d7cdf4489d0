/*
 * Chooses each row's icon from the tree node behind it: a folder for containers, a grey dot for a
 * plain expansion, a green dot otherwise.
 */
#include "ShortcutTreeNodeCell.h"

#include "ui/shortcuts/ShortcutFilterModel.h"
#include "ui/widgets/ListCellGeometry.h"

ShortcutTreeNodeCell::ShortcutTreeNodeCell(QObject *parent)
    : IconListCell(parent)
{ }

QPixmap ShortcutTreeNodeCell::iconFor(const QModelIndex &index) const
{
    const auto *model = qobject_cast<const ShortcutFilterModel *>(index.model());
    const ShortcutNode::Ptr node = model ? model->nodeAt(index) : nullptr;
    // A model other than ShortcutFilterModel, or a node with no represented object, yields a null
    // pixmap.
    if (!node || !node->representedObject())
        return {};
    const ShortcutTreeNode &data = *node->representedObject();
    if (data.isContainer())
        return m_icons.folder;
    const bool plain = data.expansion() && !data.expansion()->isStyled();
    return plain ? m_icons.dot : m_icons.greenDot;
}
