#pragma once

#include <QFont>
#include <QString>

// The titles of the selection popup's buttons: a bold system font of the
// button's font size. Button sizes are measured with it and the buttons draw
// with it, so both agree.
class ButtonTextMetrics
{
public:
    static QFont font(int pointSize);
    // The width of the text in that font, in device-independent pixels.
    static qreal textWidth(const QString &text, int pointSize);
};
