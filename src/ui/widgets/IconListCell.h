#pragma once

#include "ui/widgets/ListCellGeometry.h"

#include <QModelIndex>
#include <QPixmap>
#include <QStyleOptionViewItem>

// A list cell that draws a small icon before its text in the shape
// ListCellGeometry gives every such row; the subclass chooses the icon of
// each row. Base is the delegate it draws as otherwise: QStyledItemDelegate
// or one of ours.
template<class Base> class IconListCell : public Base
{
public:
    using Base::Base;

    // The icon of the row; null for a row that shows none (its text then keeps the whole row).
    virtual QPixmap iconFor(const QModelIndex &index) const = 0;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem row = option;
        this->initStyleOption(&row, index);
        ListCellGeometry::paint(painter, row, iconFor(index));
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return ListCellGeometry::sizeHint(Base::sizeHint(option, index), !iconFor(index).isNull());
    }
};
