#include "ListCellGeometry.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <cmath>

// The pictures are built into the window library, which the linker would drop unless asked for.
static void initImages()
{
    Q_INIT_RESOURCE(images);
}

namespace ListCellGeometry {

QPixmap picture(const QString &fileName)
{
    initImages();
    // QPixmap keeps a picture loaded from a file in its cache: every cell shares one.
    return QPixmap(QStringLiteral(":/images/") + fileName);
}

QRect iconRect(const QRect &bounds)
{
    // Half the spare height, rounded up: a 20-pixel row has its icon 2 pixels down.
    const int top = bounds.y() + int(std::ceil((bounds.height() - IconSize) / 2.0));
    return QRect(bounds.x() + Gap, top, IconSize, IconSize);
}

QRect textRect(const QRect &bounds)
{
    QRect text = bounds;
    text.setLeft(iconRect(bounds).x() + IconSize + Gap);
    return text;
}

QSize sizeHint(const QSize &textSize, bool hasIcon)
{
    return textSize + QSize((hasIcon ? IconSize : 0) + Gap, 0);
}

void paint(QPainter *painter, const QStyleOptionViewItem &option, const QPixmap &icon)
{
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    if (icon.isNull()) {
        style->drawControl(QStyle::CE_ItemViewItem, &option, painter, option.widget);
        return;
    }
    // The selection spans the whole row; the text is drawn after the icon.
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, option.widget);
    painter->drawPixmap(iconRect(option.rect), icon);
    QStyleOptionViewItem text = option;
    text.rect = textRect(option.rect);
    style->drawControl(QStyle::CE_ItemViewItem, &text, painter, option.widget);
}

} // namespace ListCellGeometry
