#pragma once

#include <QColor>
#include <QList>
#include <QProxyStyle>

class QAction;

// Draws menu items whose titles are made of parts, each in a colour of its own: the shortcuts' label
// blue, abbreviation green and expansion gray; the clips' code black and text gray. The item's text
// stays the plain title, for the keyboard and screen readers; the parts come from the item's
// TitlePartsProperty, one for each colour the style was made with. Other items are drawn as usual.
class MenuTitleStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr const char *TitlePartsProperty = "titleParts";

    // A part's colour in a light palette, and the lighter one it takes in a dark palette.
    struct PartColor
    {
        QColor light;
        QColor dark;
    };

    explicit MenuTitleStyle(const QList<PartColor> &colors, QStyle *base = nullptr);

    // The colours of the parts for the palette.
    QList<QColor> partColors(const QPalette &palette) const;

    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget) const override;

private:
    static QAction *actionOf(const QStyleOption *option, const QWidget *widget);

    QList<PartColor> m_colors;
};
