/*
 * Answers questions about another application's accessibility elements by reading their attributes
 * through UIElementUtilities. isTextualElement combines a role check with a walk up the parent
 * chain. selectedTextForElement reads the selected ranges and then slices the element's value by
 * code points. elementOverMouse asks the workspace for the application under the pointer and
 * queries the accessibility platform at the pointer's position, skipping this program.
 */
#include "AXUIElementHelper.h"

#include "engine/UIElementUtilities.h"
#include "platform/Workspace.h"

#include <algorithm>

namespace {
// Element trees are far shallower; the bound ends a chain of parents that loops.
constexpr int MaxAncestors = 256;
} // namespace

bool AXUIElementHelper::isChildOfWebArea(const AccessibleElementRef &element)
{
    // The walk starts at the parent, so an element that is itself a web area does not count.
    AccessibleElementRef ancestor
        = UIElementUtilities::valueOfAttribute(Accessibility::ParentAttribute, element)
              .value<AccessibleElementRef>();
    // A missing parent ends the walk; reaching MaxAncestors ends a looping chain, and the answer
    // is then false.
    for (int depth = 0; ancestor && depth < MaxAncestors; ++depth) {
        if (UIElementUtilities::roleOfUIElement(ancestor) == Accessibility::WebAreaRole)
            return true;
        ancestor = UIElementUtilities::valueOfAttribute(Accessibility::ParentAttribute, ancestor)
                       .value<AccessibleElementRef>();
    }
    return false;
}

bool AXUIElementHelper::isTextualElement(const AccessibleElementRef &element)
{
    // The role is checked first, so the parent walk is made only for the three textual roles.
    static const QStringList textualRoles { Accessibility::StaticTextRole, Accessibility::TextAreaRole,
        Accessibility::TextFieldRole };
    return textualRoles.contains(UIElementUtilities::roleOfUIElement(element)) && !isChildOfWebArea(element);
}

bool AXUIElementHelper::isEditableElement(const AccessibleElementRef &element)
{
    return UIElementUtilities::canSetAttribute(Accessibility::ValueAttribute, element);
}

AccessibleElementRef AXUIElementHelper::elementOverMouse()
{
    Workspace &workspace = Platform::get<Workspace>();
    const ActiveApplication under = workspace.applicationUnderPointer();
    // A pid of zero or less means no application is there; this program's own windows give null as
    // well.
    if (under.pid <= 0 || under.isSelf)
        return nullptr;
    return Platform::get<Accessibility>().elementAt(under.pid, workspace.pointerPosition());
}

QList<AccessibleTextRange> AXUIElementHelper::selectedTextRangesForElement(
    const AccessibleElementRef &element)
{
    QList<AccessibleTextRange> ranges
        = UIElementUtilities::valueOfAttribute(Accessibility::SelectedTextRangesAttribute, element)
              .value<QList<AccessibleTextRange>>();
    // The list attribute wins; the single-range attribute is read only when the list is empty or
    // absent, and an invalid value there gives no ranges.
    if (!ranges.isEmpty())
        return ranges;
    const QVariant range
        = UIElementUtilities::valueOfAttribute(Accessibility::SelectedTextRangeAttribute, element);
    if (!range.isValid())
        return {};
    return { range.value<AccessibleTextRange>() };
}

QString AXUIElementHelper::selectedTextForElement(const AccessibleElementRef &element)
{
    const QList<AccessibleTextRange> ranges = selectedTextRangesForElement(element);
    if (ranges.isEmpty())
        return {};
    // Ranges count code points.
    const QList<uint> value
        = UIElementUtilities::valueOfAttribute(Accessibility::ValueAttribute, element).toString().toUcs4();
    // toUcs4 yields one element per code point, so a character outside the Basic Multilingual
    // Plane counts once, as the ranges do, not as two UTF-16 units.
    QString selected;
    for (const AccessibleTextRange &range : ranges) {
        // Both ends are clamped to the value, and the sum is taken in qsizetype. For example,
        // location 3 with length 10 in a 5-point value gives start 3 and end 5. A start past the
        // end gives an empty piece.
        const qsizetype start = std::clamp<qsizetype>(range.location, 0, value.size());
        const qsizetype end
            = std::clamp<qsizetype>(qsizetype(range.location) + range.length, start, value.size());
        // Pieces are appended in the order the ranges came, with nothing between them.
        selected
            += QString::fromUcs4(reinterpret_cast<const char32_t *>(value.constData() + start), end - start);
    }
    return selected;
}
