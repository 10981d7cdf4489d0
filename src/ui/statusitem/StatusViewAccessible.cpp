/*
 * Gives status icons a button interface with a single press action, which calls the view's press
 * as a left click without Command would.
 */
#include "StatusViewAccessible.h"

#include "ui/statusitem/StatusView.h"

StatusViewAccessible::StatusViewAccessible(StatusView *view)
    : QAccessibleWidget(view, QAccessible::Button)
{ }

QAccessibleInterface *StatusViewAccessible::create(const QString &, QObject *object)
{
    // Other objects get null, which leaves them to Qt's other factories.
    auto *view = qobject_cast<StatusView *>(object);
    return view ? new StatusViewAccessible(view) : nullptr;
}

QStringList StatusViewAccessible::actionNames() const
{
    return { pressAction() };
}

void StatusViewAccessible::doAction(const QString &actionName)
{
    if (actionName == pressAction())
        static_cast<StatusView *>(widget())->press();
}
