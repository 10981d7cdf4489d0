#pragma once

#include "engine/MouseHoldRegistratorDelegate.h"
#include "platform/InputMonitor.h"

#include <QList>
#include <QObject>
#include <QTimer>

// Tells its delegates when the left button went down in another application
// and stayed down, without a drag, for the trigger time. A new press starts
// the wait again; presses on this program's own windows count for nothing.
class MouseHoldRegistrator : public QObject
{
    Q_OBJECT

public:
    MouseHoldRegistrator();

    // Adds the delegate (once) and starts watching the mouse.
    void startRegistrationForDelegate(MouseHoldRegistratorDelegate *delegate);
    // Removes the delegate; without delegates the mouse is not watched.
    void stopRegistrationForDelegate(MouseHoldRegistratorDelegate *delegate);
    void setTriggerTime(double seconds) { m_triggerTime = seconds; }
    double triggerTime() const { return m_triggerTime; }

private:
    void onPointer(const PointerEvent &event);
    void fire();

    QList<MouseHoldRegistratorDelegate *> m_delegates;
    double m_triggerTime = 0;
    QTimer m_pending;
    QMetaObject::Connection m_watching;
};
