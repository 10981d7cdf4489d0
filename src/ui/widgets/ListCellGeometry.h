#pragma once

#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QString>

class QModelIndex;
class QPainter;
class QStyleOptionViewItem;

// The shape of the list rows that show a small icon before their text, which
// the list cells of the tabs share: a 16 by 16 icon 3 pixels from the left,
// half the spare height down (rounded up), and the text 3 pixels after it.
namespace ListCellGeometry {

inline constexpr int IconSize = 16;
inline constexpr int Gap = 3;

// Where the icon goes in a row.
QRect iconRect(const QRect &bounds);
// What is left of the row for the text, after the icon.
QRect textRect(const QRect &bounds);
// A row's size from its text's: wider by the icon when there is one, and by the gap always.
QSize sizeHint(const QSize &textSize, bool hasIcon);
// One of the program's pictures in resources/images, by file name ("folder.png").
QPixmap picture(const QString &fileName);
// Draws the row as the style draws it, with the icon (when not null) before the text.
void paint(QPainter *painter, const QStyleOptionViewItem &option, const QPixmap &icon);

// The icons of a tree's rows: a folder for a group or a list, a grey or a green dot for what it holds.
struct NodeIcons
{
    QPixmap folder = picture(QStringLiteral("folder.png"));
    QPixmap dot = picture(QStringLiteral("dot.png"));
    QPixmap greenDot = picture(QStringLiteral("dot_green.png"));
};

} // namespace ListCellGeometry
