#pragma once

#include "ui/widgets/IconListCell.h"

#include <QPixmap>
#include <QStyledItemDelegate>

// Draws every row of a list of storages (the notes groups, the script
// types) after a folder.
class StringStorageCell : public IconListCell<QStyledItemDelegate>
{
public:
    explicit StringStorageCell(QObject *parent = nullptr);

    QPixmap iconFor(const QModelIndex &index) const override;

private:
    QPixmap m_folder;
};
