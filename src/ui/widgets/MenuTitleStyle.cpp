/*
 * A proxy style that draws a menu item's title as several coloured parts. drawControl finds the
 * action under the item's rect and reads its title parts. When their count matches the colours the
 * style was made with, it draws the item with its text emptied, then each part left to right in
 * the colour partColors picks for the palette.
 */
#include "MenuTitleStyle.h"

#include <QMenu>
#include <QPainter>
#include <QStyleOptionMenuItem>

MenuTitleStyle::MenuTitleStyle(const QList<PartColor> &colors, QStyle *base)
    : QProxyStyle(base)
    , m_colors(colors)
{ }

QList<QColor> MenuTitleStyle::partColors(const QPalette &palette) const
{
    // The palette counts as dark when its window background is less light than its text.
    const bool dark
        = palette.color(QPalette::Window).lightness() < palette.color(QPalette::WindowText).lightness();
    QList<QColor> colors;
    for (const PartColor &color : m_colors)
        colors << (dark ? color.dark : color.light);
    return colors;
}

QAction *MenuTitleStyle::actionOf(const QStyleOption *option, const QWidget *widget)
{
    const auto *menu = qobject_cast<const QMenu *>(widget);
    return menu ? menu->actionAt(option->rect.center()) : nullptr;
}

void MenuTitleStyle::drawControl(
    ControlElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    QAction *action = element == CE_MenuItem && item ? actionOf(option, widget) : nullptr;
    const QStringList parts = action ? action->property(TitlePartsProperty).toStringList() : QStringList();
    // An item with no parts, or with more or fewer parts than colours, is drawn by the base style.
    if (parts.isEmpty() || parts.size() != m_colors.size()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The item is drawn without its text, then the text part by part where the style puts text.
    QStyleOptionMenuItem bare = *item;
    bare.text.clear();
    QProxyStyle::drawControl(element, &bare, painter, widget);
    const int margin
        = pixelMetric(PM_MenuHMargin, option, widget) + pixelMetric(PM_MenuPanelWidth, option, widget);
    // The text starts after an icon column at least 16 wide, plus both margins and 4: with no
    // icons and a margin of 2, that is 24 pixels in.
    const int iconSpace = std::max(item->maxIconWidth, 16) + 2 * margin + 4;
    QRect text = item->rect.adjusted(iconSpace, 0, -margin, 0);
    const QList<QColor> colors = partColors(item->palette);
    painter->save();
    painter->setFont(item->font);
    const bool selected = item->state & State_Selected;
    for (int i = 0; i < parts.size(); ++i) {
        painter->setPen(selected ? item->palette.color(QPalette::HighlightedText) : colors.at(i));
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, parts.at(i));
        text.setLeft(text.left() + item->fontMetrics.horizontalAdvance(parts.at(i)));
    }
    painter->restore();
}
