#pragma once

#include "engine/IOSMenuItem.h"
#include "engine/MouseHoldRegistrator.h"
#include "engine/MouseHoldRegistratorDelegate.h"
#include "platform/Accessibility.h"
#include "platform/InputMonitor.h"
#include "platform/KeySender.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>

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
// A program that shows no focused text through accessibility (Tk, xterm, or Qt with its accessibility
// off) is read through the PRIMARY selection instead, after a release that ended a drag or a double or
// triple click: the row opens, without element, when the program pressed holds a selection that is not
// empty and its pointer shows the text cursor or a shape without a name.
// (Such a program may take PRIMARY once and keep it, so a change of owner alone would miss selections.)
//
// It watches only while the popup is switched on: switched off, it hears no click and reads nothing of
// other programs, their PRIMARY selection included.
//
// It shows no window: the popup's place and items go out as a signal, and what an item asks of the
// program's windows goes out as its signals.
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
    // The text that stands for a selection in the settings' preview of the popup.
    static inline const QString PreviewText = QStringLiteral("String");
    // The abbreviation of a shortcut made of the selection, for the user to change.
    static inline const QString NewShortcutName = QStringLiteral("ShortCut");

    // The environment tells whether the popup is switched on; it and the paste queue, which takes the
    // popup's chords, live longer than the watcher.
    GlobalTextSelectionObserver(const EngineEnvironment &environment, CustomEvent &pasteQueue);

    // Starts watching, if the popup is switched on; the last step of launching.
    void setup();
    // The popup was switched on or off: the watching starts or stops, once set up.
    void followSwitch();
    void leftMouseWasHold() override;
    // Asks for the popup over the element's selection, or over the text without one, once the clipboard
    // has told whether it holds text: menuRequested carries its items, none when no action fits.
    void openMenu(const AccessibleElementRef &element, const QString &text);
    // The items the popup offers for PreviewText without an element, handed to `then` while the context
    // lives; their actions work as the popup's.
    void previewItems(QObject *context, std::function<void(const QList<IOSMenuItem> &)> then);

signals:
    // The popup is to show the items at the pointer's place (desktop pixels); a press on an item's button
    // runs its action.
    void menuRequested(const QPoint &pointer, const QList<IOSMenuItem> &items);
    // A new shortcut of the selected text, for the Shortcuts tab.
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);
    // The selected text is to become a new note, script or reminder, or to be shared.
    void noteRequested(const QString &text);
    void scriptRequested(const QString &text);
    void reminderRequested(const QString &text);
    void tweetRequested(const QString &text);
    void facebookShareRequested(const QString &text);

private:
    // The items an action number adds, in order, and when each appears.
    struct ItemRow
    {
        enum Needs { Nothing, Text, EditableText, TextOnClipboard };
        int number;
        QString title;
        void (GlobalTextSelectionObserver::*act)(const QString &text);
        Needs needs;
    };
    static const QList<ItemRow> &itemRows();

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
    // The cursor test of the PRIMARY road, which also passes a pointer shape without a name.
    static bool primaryCursorTest();
    bool processWithElement(const AccessibleElementRef &element);
    // The chord goes out once the pastes queued before it have run and the user's clipboard is back, so
    // a paste chord pastes the user's contents, never an expansion's.
    void pressChordAfterPastes(KeySender::Chord chord);
    // The items of the action numbers the settings list, in their order, that fit the text and element.
    QList<IOSMenuItem> itemsFor(
        const QString &text, const AccessibleElementRef &element, bool pasteboardHasText);
    // Reads whether the clipboard holds text, then hands on the items for the text and element.
    void readItems(const AccessibleElementRef &element, const QString &text, QObject *context,
        std::function<void(const QList<IOSMenuItem> &)> then);
    // What the items do. Copy, cut and paste press the front application's chord, which the application
    // with the selection gets, as it kept the keyboard; speech does not wait for its end.
    void copy(const QString &text);
    void cut(const QString &text);
    void paste(const QString &text);
    void speak(const QString &text);
    void addToShortcuts(const QString &text);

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
