#pragma once

#include "engine/MouseHoldRegistrator.h"
#include "engine/MouseHoldRegistratorDelegate.h"
#include "platform/Accessibility.h"
#include "platform/InputMonitor.h"
#include "platform/KeySender.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>

class IOSTextMenuViewController;
class ShortcutTreeNode;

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
//
// A program that shows no focused text through accessibility (Tk, or Qt with its accessibility off) is
// read through the PRIMARY selection instead, after a release that ended a drag or a double or triple
// click: the row opens, without element, when the program pressed holds a selection that is not empty.
// (Such a program may take PRIMARY once and keep it, so a change of owner alone would miss selections.)
//
// It watches only while the popup is switched on: switched off, it hears no click and reads nothing of
// other programs, their PRIMARY selection included.
//
// What a button of its popups asks of the program's windows goes out as its signals.
class CustomEvent;
class EngineEnvironment;

class GlobalTextSelectionObserver : public QObject, public MouseHoldRegistratorDelegate
{
    Q_OBJECT

public:
    static constexpr int SettleMs = 100;
    static constexpr double HoldSeconds = 0.5;
    static inline const QStringList TextCursorNames { QStringLiteral("text"), QStringLiteral("xterm"),
        QStringLiteral("ibeam") };

    // The environment tells whether the popup is switched on; it and the paste queue, which takes the
    // popup's chords, live longer than the watcher.
    GlobalTextSelectionObserver(const EngineEnvironment &environment, CustomEvent &pasteQueue);

    // Starts watching, if the popup is switched on; the last step of launching.
    void setup();
    // The popup was switched on or off: the watching starts or stops, once set up.
    void followSwitch();
    void leftMouseWasHold() override;
    // Opens the popup for the element's selection, or for the text without one; what its buttons ask
    // of the windows goes out as this observer's signals.
    IOSTextMenuViewController *openMenu(const AccessibleElementRef &element, const QString &text);

signals:
    // A new shortcut of the selected text, for the Shortcuts tab.
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);
    // The selected text is to become a new note, script or reminder, or to be shared.
    void noteRequested(const QString &text);
    void scriptRequested(const QString &text);
    void reminderRequested(const QString &text);
    void tweetRequested(const QString &text);
    void facebookShareRequested(const QString &text);

private:
    struct LastEvent
    {
        bool isKey = false;
        PointerEvent pointer;

        bool isLeftRelease() const;
    };

    void startWatching();
    void stopWatching();
    void onPointer(const PointerEvent &event);
    void onKey();
    void onSelectedTextChanged(const AccessibleElementRef &element, qint64 pid);
    void evaluate();
    void countClick(const QPoint &position);
    bool hasFocusedAccessibleText() const;
    void readPrimary();
    static bool cursorTest();
    bool processWithElement(const AccessibleElementRef &element);
    // The chord goes out once the pastes queued before it have run and the user's clipboard is back, so
    // a paste chord pastes the user's contents, never an expansion's.
    void pressChordAfterPastes(KeySender::Chord chord);

    const EngineEnvironment &m_environment;
    CustomEvent &m_pasteQueue;
    MouseHoldRegistrator m_mouseHold;
    bool m_setUp = false;
    // The connections to the desktop's events hang on it while watching.
    std::unique_ptr<QObject> m_watching;
    LastEvent m_lastEvent;
    qint64 m_pressedPid = 0;
    quint32 m_pressedClient = 0;
    bool m_dragged = false; // since the press
    int m_clicks = 0; // presses in quick succession at one place, this one included
    QElapsedTimer m_lastPress;
    QPoint m_lastPressPosition;
    AccessibleElementRef m_changed; // the last element whose selection changed since the press
    bool m_decided = false; // the release since the press has been looked at
    QTimer m_settle;
};
