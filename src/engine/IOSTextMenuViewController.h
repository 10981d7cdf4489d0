#pragma once

#include "engine/IOSMenuItem.h"
#include "platform/Accessibility.h"
#include "platform/KeySender.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <memory>

class IOSMenuButton;
class ShortcutTreeNode;
struct PointerEvent;

// The selection popup: a row of buttons just above the pointer, one per
// action on the selected text, shown in TransparentWindow. A live popup
// closes when the pointer moves away, on a key, a click, a drag or a scroll
// elsewhere, and after a button press; the application with the selection
// keeps the keyboard all along. A preview, for the settings, looks the same
// but does nothing.
//
// Geometry is worked out with y growing upwards from the bottom left of
// screenBounds(), and turned into desktop pixels once, when the row is placed.
class IOSTextMenuViewController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ShowLog = QStringLiteral("showMenuAtPoint:");
    static inline const QString HideLog = QStringLiteral("hideMenu");
    static inline const QString PreviewText = QStringLiteral("String");
    // The abbreviation of a shortcut made of the selection, for the user to change.
    static inline const QString NewShortcutName = QStringLiteral("ShortCut");
    // How far the pointer may go below the point where the row opened before it closes.
    static constexpr qreal AllowedDrop = 25;

    // Popups for an element's selection, for a hold without element and text, and for either
    // with a text of the caller's. The popup shows once its items are known (the clipboard is
    // asked whether it holds text); the controller deletes itself when it closes.
    static IOSTextMenuViewController *menuForElement(const AccessibleElementRef &element);
    static IOSTextMenuViewController *menuForLeftMouseHold();
    static IOSTextMenuViewController *menuForElement(
        const AccessibleElementRef &element, const QString &withText);
    // A preview laid out at the point, owned by the caller; its items come from the event loop too.
    static std::unique_ptr<IOSTextMenuViewController> menuForSimulationAtPoint(const QPointF &point);
    // The popup on screen; null when none.
    static IOSTextMenuViewController *shownMenu();

    // The primary screen's available area, with its origin taken as (0, 0).
    static QRectF screenBounds();
    // The frame moved into the bounds (origin taken as (0, 0)) by what sticks out at each side.
    static QRectF adjustFrame(const QRectF &frame, const QRectF &forBounds);
    // Buttons of these sizes side by side, one pixel apart, their bottoms on the row's.
    static QList<QRectF> buttonFrames(const QList<QSizeF> &sizes);

    explicit IOSTextMenuViewController(bool initForSimulation);
    ~IOSTextMenuViewController() override;

    bool isSimulation() const { return m_isSimulation; }
    bool isHidden() const { return m_isHidden; }
    const QList<IOSMenuItem> &menuItems() const { return m_menuItems; }
    AccessibleElementRef element() const { return m_element; }
    QString text() const { return m_text; }
    QString sharingString() const { return m_sharingString; }
    QPointF locationMenuAppeared() const { return m_locationMenuAppeared; }
    // The row of buttons; in a preview the caller places it.
    QWidget *view() const { return m_view.get(); }

    using Action = void (IOSTextMenuViewController::*)();

    // Appends the items of the action numbers, in their order, that fit the text and element.
    void manageItems(QList<IOSMenuItem> &items, const QList<int> &withActions, bool pasteboardHasText);
    // An item whose press runs the action on this popup.
    IOSMenuItem defaultItemWithTitle(const QString &title, Action action);
    void showMenuWithItems(const QList<IOSMenuItem> &items);
    void showMenuAtPoint(const QPointF &point);
    void hideMenu();
    void destroyMenu();
    // Lays out one button per item; gives the row's width.
    qreal manageButtons();
    void manageFrameForWidth(qreal width, const QPointF &withShowPoint);
    // Runs the action of the item the button stands for, the item at `index`, and closes the row.
    void buttonPushed(IOSMenuButton *button, int index);

    // The actions. Copy, cut and paste ask for the front application's chord, which the application
    // with the selection gets, as it kept the keyboard. Speech does not wait for its end. What needs the
    // paste queue or a window of the program goes out as a signal.
    void copy();
    void cut();
    void paste();
    void speak();
    void addToShortcuts();
    void addToNotes();
    void addToScripts();
    void addToReminder();
    void TwitterShare();
    void shareOnFacebook();

signals:
    // The chord is to be pressed in the front application.
    void chordRequested(KeySender::Chord chord);
    // A new shortcut of the text, for the Shortcuts tab.
    void shortcutCreated(const std::shared_ptr<ShortcutTreeNode> &shortcut);
    // The text is to become a new note, script or reminder, or to be shared.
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
        Action action;
        Needs needs;
        bool sharesText; // the text becomes sharingString
    };
    static const QList<ItemRow> &itemRows();

    // Asks the clipboard whether it holds text, then builds the items and hands them on.
    void fillItems(std::function<void(const QList<IOSMenuItem> &)> then);
    void discard();
    void onPointerMoved(const QPoint &position);
    void onEvent(const PointerEvent &event);
    static QPointF upwardPoint(const QPoint &desktopPoint);
    static QRect desktopRect(const QRectF &upwardRect);

    bool m_isSimulation;
    bool m_isHidden = true;
    bool m_discarded = false;
    QList<IOSMenuItem> m_menuItems;
    AccessibleElementRef m_element;
    QString m_text;
    QString m_sharingString;
    QPointF m_locationMenuAppeared;
    QRectF m_frame; // upward coordinates
    std::unique_ptr<QWidget> m_view;
};
