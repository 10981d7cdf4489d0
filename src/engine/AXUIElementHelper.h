#pragma once

#include "platform/Accessibility.h"

#include <QList>

// The questions the selection popup asks about another application's
// elements: is it text the popup may act on, may its value be set, what is
// selected in it, which element is under the pointer.
class AXUIElementHelper
{
public:
    // Whether some ancestor of the element (not the element itself) is a web area.
    static bool isChildOfWebArea(const AccessibleElementRef &element);
    // A static text, text area or text field that is not part of a web page. A password field never is.
    static bool isTextualElement(const AccessibleElementRef &element);
    static bool isEditableElement(const AccessibleElementRef &element);
    // The element under the pointer in the application whose window is there; null when none.
    static AccessibleElementRef elementOverMouse();
    // The selected ranges, or the one selected range when the element gives no list; possibly empty.
    static QList<AccessibleTextRange> selectedTextRangesForElement(const AccessibleElementRef &element);
    // The pieces of the element's value in its selected ranges, joined; a range reaching beyond the
    // value is cut at its end.
    static QString selectedTextForElement(const AccessibleElementRef &element);
};
