#pragma once

#include <QProxyStyle>

class QAction;

// Draws the status menu's shortcut items in colours: the label blue, the abbreviation green, the expansion
// gray, each lighter in a dark palette. The item's text stays the plain title, for the keyboard and
// screen readers; the coloured parts come from the item's TitlePartsProperty.
class ShortcutsMenuStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr const char *TitlePartsProperty = "shortcutTitleParts";

    explicit ShortcutsMenuStyle(QStyle *base = nullptr);

    // The colours of the three parts for the palette.
    static QList<QColor> partColors(const QPalette &palette);

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;

private:
    static QAction *actionOf(const QStyleOption *option, const QWidget *widget);
};
