#pragma once

class QWidget;

namespace WidgetPixels {

// Whether the widget shows anything but its background, taken as the colour of its bottom-right pixel.
bool showsSomething(QWidget *widget);

} // namespace WidgetPixels
