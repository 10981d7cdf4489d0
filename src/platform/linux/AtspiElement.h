#pragma once

#include "platform/Accessibility.h"

#include <QString>

struct _AtspiAccessible;

// An element of another application's accessibility tree: one reference to
// libatspi's object for it, dropped with the element.
class AtspiElement : public AccessibleElement
{
public:
    // Takes over the reference the caller holds; null gives a null element.
    static AccessibleElementRef adopt(_AtspiAccessible *accessible);
    // Adds a reference of its own.
    static AccessibleElementRef share(_AtspiAccessible *accessible);

    ~AtspiElement() override;
    AtspiElement(const AtspiElement &) = delete;
    AtspiElement &operator=(const AtspiElement &) = delete;

    _AtspiAccessible *accessible() const { return m_accessible; }
    // The unique name of its application's connection on the accessibility bus.
    QString busName() const;
    // Its object path inside that application.
    QString path() const;

private:
    explicit AtspiElement(_AtspiAccessible *accessible)
        : m_accessible(accessible)
    { }

    _AtspiAccessible *m_accessible;
};
