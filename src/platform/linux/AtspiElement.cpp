/*
 * Holds one GObject reference to a libatspi accessible for each element: adopt takes over the
 * caller's reference, share adds one, and the destructor drops it.
 */
#include <atspi/atspi.h>

#include "AtspiElement.h"

AccessibleElementRef AtspiElement::adopt(_AtspiAccessible *accessible)
{
    if (!accessible)
        return nullptr;
    return AccessibleElementRef(new AtspiElement(accessible));
}

AccessibleElementRef AtspiElement::share(_AtspiAccessible *accessible)
{
    if (!accessible)
        return nullptr;
    return adopt(static_cast<AtspiAccessible *>(g_object_ref(accessible)));
}

AtspiElement::~AtspiElement()
{
    g_object_unref(m_accessible);
}

QString AtspiElement::busName() const
{
    const AtspiApplication *app = m_accessible->parent.app;
    // Without an application or its bus name, the result is an empty string.
    return app && app->bus_name ? QString::fromUtf8(app->bus_name) : QString();
}

QString AtspiElement::path() const
{
    return QString::fromUtf8(m_accessible->parent.path);
}
