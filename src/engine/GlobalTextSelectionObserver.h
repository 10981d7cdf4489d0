#pragma once

#include "engine/MouseHoldRegistratorDelegate.h"
#include "platform/Accessibility.h"
#include "platform/InputMonitor.h"

#include <QObject>
#include <QTimer>

// Opens the selection popup when the user has selected text with the mouse in
// another application, or holds the left button still over text.
//
// A selection counts when the application pressed last reports a change of
// its selected text on the accessibility bus, the last event is the left
// release, the pointer shows the text cursor, and the element is focused text
// (not a password field, not part of a web page). The bus's notice and the
// release come in either order, and the selection changes all through a drag,
// so the decision waits a moment after the release, or for a notice that comes
// later still. Events on this program's own windows (the popup) count for nothing.
class GlobalTextSelectionObserver : public QObject, public MouseHoldRegistratorDelegate
{
    Q_OBJECT

public:
    static constexpr int SettleMs = 100;
    static constexpr double HoldSeconds = 0.5;
    static inline const QStringList TextCursorNames { QStringLiteral("text"), QStringLiteral("xterm"),
        QStringLiteral("ibeam") };

    static GlobalTextSelectionObserver &commonObserver();
    static void resetForTesting();

    // Starts watching; the last step of launching.
    void setup();
    void leftMouseWasHold() override;

private:
    struct LastEvent
    {
        bool isKey = false;
        PointerEvent pointer;

        bool isLeftRelease() const;
    };

    GlobalTextSelectionObserver();
    void onPointer(const PointerEvent &event);
    void onKey();
    void onSelectedTextChanged(const AccessibleElementRef &element, qint64 pid);
    void evaluate();
    // Attaches the accessibility watching while the popup is switched on, and detaches it when off.
    void followSwitch();
    static bool cursorTest();
    static bool processWithElement(const AccessibleElementRef &element);

    LastEvent m_lastEvent;
    qint64 m_pressedPid = 0;
    AccessibleElementRef m_changed; // the last element whose selection changed since the press
    bool m_decided = false; // the release since the press has been looked at
    QTimer m_settle;
};
