#pragma once

#include "platform/Accessibility.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// Attribute access on the accessibility elements of other applications. An
// element is never asked for an attribute it does not declare. Every failed
// query answers none (an empty value or string) or false.
class UIElementUtilities
{
public:
    static std::optional<QStringList> attributeNamesOfUIElement(const AccessibleElementRef &element);
    static QVariant valueOfAttribute(const QString &attribute, const AccessibleElementRef &ofUIElement);
    static bool canSetAttribute(const QString &attribute, const AccessibleElementRef &ofUIElement);
    // The element's role; empty when it has none or the query fails.
    static QString roleOfUIElement(const AccessibleElementRef &element);

    // A point in coordinates whose origin is the bottom left of the primary screen, y growing
    // upwards, in the coordinates whose y grows downwards from the top of the screen that holds it:
    // (x, h - y - 1) with h that screen's height; (0, 0) when no screen holds it.
    static QPointF carbonScreenPointFromCocoaScreenPoint(const QPointF &point);
    // The same with the screens' frames given in the upward coordinates, in the screens' order.
    static QPointF carbonScreenPointFromCocoaScreenPoint(
        const QPointF &point, const QList<QRectF> &screenFrames);
    // The desktop's screens in the upward coordinates, the primary one first.
    static QList<QRectF> cocoaScreenFrames();
};
