/*
 * Builds fake elements and answers for them. setAttribute stores a value and adds its name once to
 * the declared list, while setUndeclaredAttribute only stores it. read counts every request and
 * answers empty while the element fails.
 */
#include "FakeAccessibleElement.h"

FakeAccessibleElement::Ref FakeAccessibleElement::make(
    const QString &role, const AccessibleElementRef &parent)
{
    auto element = std::make_shared<FakeAccessibleElement>();
    element->setAttribute(Accessibility::RoleAttribute, role);
    // Only a non-null parent is declared, so a root element has no parent attribute at all.
    if (parent)
        element->setAttribute(Accessibility::ParentAttribute, QVariant::fromValue(parent));
    return element;
}

void FakeAccessibleElement::setAttribute(const QString &attribute, const QVariant &value)
{
    // Names stay unique and in first-set order; setting a name again only replaces its value.
    if (!m_declared.contains(attribute))
        m_declared << attribute;
    m_values.insert(attribute, value);
}

void FakeAccessibleElement::setUndeclaredAttribute(const QString &attribute, const QVariant &value)
{
    m_values.insert(attribute, value);
}

void FakeAccessibleElement::setSettable(const QString &attribute, bool settable)
{
    if (settable)
        m_settable.insert(attribute);
    else
        m_settable.remove(attribute);
}

void FakeAccessibleElement::setText(
    const QString &value, const QList<AccessibleTextRange> &selection, bool focused)
{
    setAttribute(Accessibility::ValueAttribute, value);
    setAttribute(Accessibility::SelectedTextRangesAttribute, QVariant::fromValue(selection));
    setAttribute(Accessibility::FocusedAttribute, focused);
}

QVariant FakeAccessibleElement::read(const QString &attribute)
{
    // Counted before the failing check, so tests also see reads tried on a vanished element.
    ++m_reads[attribute];
    return m_failing ? QVariant() : m_values.value(attribute);
}
