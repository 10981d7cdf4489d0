#pragma once

#include "platform/InputMonitor.h"

#include <QStringList>

// Reports what a test makes it report, and only while enabled, as the real
// monitor would; remembers how often it was switched on and off.
class FakeInputMonitor : public InputMonitor
{
    Q_OBJECT

public:
    static FakeInputMonitor *install();

    bool enable() override;
    void disable() override;
    bool isEnabled() const override { return m_enabled; }
    void reportPending() override;
    bool pressArrived() override;

    // When not allowed, enable() fails as on a desktop that refuses.
    void setAllowed(bool allowed) { m_allowed = allowed; }
    int enableCount() const { return m_enableCount; }
    int disableCount() const { return m_disableCount; }

    void pressKey(const KeyEvent &event);
    // One key press per character, with the key code of a US keyboard
    // (NoKey where it has none) and Shift for the capitals and symbols
    // typed with it; a newline is Return and U+007F is Delete.
    void typeText(const QString &text);
    void pressMouse(MouseButton button);
    void movePointer(const QPoint &position);
    // Reports the event, and a press of the left or right button also as the real monitor does
    // (mouseDown).
    void sendPointer(const PointerEvent &event);
    // Keys typed while KeySender holds other input: each time pressArrived() is asked, the next text of
    // the list comes in (nothing for an empty one); reportPending() types what came in.
    void typeWhileHeld(const QStringList &texts) { m_typedWhileHeld = texts; }
    // Listening stops by itself, as when the X server ends the recording.
    void interrupt();

private:
    bool m_allowed = true;
    bool m_enabled = false;
    int m_enableCount = 0;
    int m_disableCount = 0;
    QStringList m_typedWhileHeld;
    QString m_arrived;
};
