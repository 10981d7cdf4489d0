/*
 * Builds the bold application font that popup button titles are measured and drawn in, and
 * measures text widths with it.
 */
#include "ButtonTextMetrics.h"

#include <QFontMetricsF>
#include <QGuiApplication>

QFont ButtonTextMetrics::font(int pointSize)
{
    QFont font = QGuiApplication::font();
    if (pointSize > 0)
        font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

qreal ButtonTextMetrics::textWidth(const QString &text, int pointSize)
{
    return QFontMetricsF(font(pointSize)).horizontalAdvance(text);
}
