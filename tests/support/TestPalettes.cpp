/*
 * Makes palettes that set only Window and WindowText, leaving every other role at QPalette's
 * defaults; light and dark swap black and white.
 */
#include "TestPalettes.h"

namespace {

QPalette palette(const QColor &window, const QColor &text)
{
    QPalette made;
    made.setColor(QPalette::Window, window);
    made.setColor(QPalette::WindowText, text);
    return made;
}

} // namespace

namespace TestPalettes {

QPalette light()
{
    return palette(Qt::white, Qt::black);
}

QPalette dark()
{
    return palette(Qt::black, Qt::white);
}

} // namespace TestPalettes
