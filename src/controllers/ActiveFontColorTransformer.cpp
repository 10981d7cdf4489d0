/*
 * Picks a text colour from whether the value reads as true.
 */
#include "ActiveFontColorTransformer.h"

QColor ActiveFontColorTransformer::transformedValue(const QVariant &active)
{
    return active.toBool() ? QColor(Qt::black) : QColor(Qt::red);
}
