/*
 * Reads and checks attributes of other applications' accessibility elements through the platform
 * service, and maps screen points from an upward, primary-based system to a downward one. Reads
 * fetch the attribute names first, so a null element or undeclared attribute gives an empty value.
 */
#include "UIElementUtilities.h"

#include <QGuiApplication>
#include <QScreen>

namespace {
Accessibility &accessibility()
{
    return Platform::get<Accessibility>();
}
} // namespace

std::optional<QStringList> UIElementUtilities::attributeNamesOfUIElement(const AccessibleElementRef &element)
{
    if (!element)
        return std::nullopt;
    return accessibility().attributeNames(element);
}

QVariant UIElementUtilities::valueOfAttribute(
    const QString &attribute, const AccessibleElementRef &ofUIElement)
{
    const std::optional<QStringList> names = attributeNamesOfUIElement(ofUIElement);
    // A null element (no name list) and an undeclared attribute both give an invalid QVariant
    // before the platform is asked for the value.
    if (!names || !names->contains(attribute))
        return {};
    return accessibility().attributeValue(ofUIElement, attribute);
}

bool UIElementUtilities::canSetAttribute(const QString &attribute, const AccessibleElementRef &ofUIElement)
{
    // A null element answers false without asking the platform.
    return ofUIElement && accessibility().isAttributeSettable(ofUIElement, attribute);
}

QString UIElementUtilities::roleOfUIElement(const AccessibleElementRef &element)
{
    return valueOfAttribute(Accessibility::RoleAttribute, element).toString();
}

QPointF UIElementUtilities::carbonScreenPointFromCocoaScreenPoint(const QPointF &point)
{
    return carbonScreenPointFromCocoaScreenPoint(point, cocoaScreenFrames());
}

QPointF UIElementUtilities::carbonScreenPointFromCocoaScreenPoint(
    const QPointF &point, const QList<QRectF> &screenFrames)
{
    // The last screen that holds the point wins; its lower and left edges belong to it, its upper and
    // right ones do not.
    const QRectF *holder = nullptr;
    for (const QRectF &frame : screenFrames) {
        if (point.x() >= frame.left() && point.x() < frame.right() && point.y() >= frame.top()
            && point.y() < frame.bottom())
            holder = &frame;
    }
    if (!holder)
        return { 0, 0 };
    // On a 1080-high screen, the point (100, 0) on its bottom edge maps to (100, 1079).
    return { point.x(), holder->height() - point.y() - 1 };
}

QList<QRectF> UIElementUtilities::cocoaScreenFrames()
{
    const QScreen *primary = QGuiApplication::primaryScreen();
    if (!primary)
        return {};
    // bottom() is the last pixel row, so adding 1 gives the first row below the primary screen,
    // from which upward y is measured.
    const qreal primaryBottom = primary->geometry().bottom() + 1;
    QList<QRectF> frames;
    QList<QScreen *> screens = QGuiApplication::screens();
    screens.removeOne(const_cast<QScreen *>(primary));
    // The primary screen goes first.
    screens.prepend(const_cast<QScreen *>(primary));
    for (const QScreen *screen : screens) {
        const QRect g = screen->geometry();
        // A 1080-high screen at y -1080 above a primary screen at y 0 that is 1080 high gets
        // upward y 1080 - 0 = 1080.
        frames << QRectF(g.x(), primaryBottom - (g.y() + g.height()), g.width(), g.height());
    }
    return frames;
}
