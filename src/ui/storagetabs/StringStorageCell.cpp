/*
 * Loads the folder picture once and returns it as the icon for every row, whatever the index.
 */
#include "StringStorageCell.h"

#include "ui/widgets/ListCellGeometry.h"

StringStorageCell::StringStorageCell(QObject *parent)
    : IconListCell(parent)
    , m_folder(ListCellGeometry::picture(QStringLiteral("folder.png")))
{ }

QPixmap StringStorageCell::iconFor(const QModelIndex &) const
{
    return m_folder;
}
