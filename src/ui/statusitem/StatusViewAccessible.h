#pragma once

#include <QAccessibleWidget>

class StatusView;

// What assistive technology sees of the status icon: a button whose press
// pops up the status menu, as a left click does. The status window never
// takes the focus, so a screen reader reaches the icon through its review of
// the screen and presses it this way; the menu then takes the keyboard.
class StatusViewAccessible : public QAccessibleWidget
{
public:
    explicit StatusViewAccessible(StatusView *view);

    // The factory QAccessible asks for every object; answers for status icons only.
    static QAccessibleInterface *create(const QString &className, QObject *object);

    QStringList actionNames() const override;
    void doAction(const QString &actionName) override;
};
