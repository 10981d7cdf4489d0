#pragma once

#include <QString>

// Gives a control the object name tests and code find it by and the name
// screen readers announce; returns the control, so it names it where it is made.
template<class Control>
Control *named(Control *control, const QString &objectName, const QString &accessibleName)
{
    control->setObjectName(objectName);
    control->setAccessibleName(accessibleName);
    return control;
}

// A title as a screen reader says it: without the marks of its keyboard mnemonic.
inline QString withoutMnemonic(const QString &title)
{
    return QString(title).remove(QLatin1Char('&'));
}
