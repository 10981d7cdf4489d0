/*
 * Grabs the widget into an image, takes its bottom-right pixel as the background colour, and scans
 * the rows until some pixel differs from it.
 */
#include "WidgetPixels.h"

#include <QImage>
#include <QWidget>

bool WidgetPixels::showsSomething(QWidget *widget)
{
    const QImage image = widget->grab().toImage();
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width() - 1; ++x)
            if (image.pixel(x, y) != background)
                return true;
    return false;
}
