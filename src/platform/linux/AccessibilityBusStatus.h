#pragma once

#include <QObject>

// The desktop's switch that asks applications to export their user interface
// on the accessibility bus (IsEnabled of org.a11y.Status on the session bus).
// Qt, Chromium and Firefox export only while it is on; GTK always does. It is
// switched on only when it was off, and back off only when this program
// switched it on. Nothing here waits for the bus.
class AccessibilityBusStatus : public QObject
{
    Q_OBJECT

public:
    ~AccessibilityBusStatus() override;

    void switchOn();
    void restore();

private:
    void set(bool enabled);

    bool m_wanted = false;
    bool m_switchedOn = false;
};
