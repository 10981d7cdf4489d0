#pragma once

#include <QRect>
#include <QSizeF>
#include <QString>

class CustomWindow;

// Opens the borderless About window with its picture, centred across and at
// two thirds of the height of the main screen's free area.
class AboutWindow
{
public:
    static inline const QString PictureResource = QStringLiteral(":/images/aboutbox.png");
    static inline const QString WindowName = QStringLiteral("aboutWindow");

    // A new window on every call; it is closed and deleted by a click on it.
    static CustomWindow *open();

    // The content rectangle for a picture on a visible area, with the origin
    // at the area's bottom left and y growing upwards.
    static QRect bottomUpContentRect(const QSizeF &picture, const QSizeF &visible);
    // The same rectangle in screen coordinates, which grow downwards.
    static QRect contentRect(const QSizeF &picture, const QRect &visibleGeometry);
};
