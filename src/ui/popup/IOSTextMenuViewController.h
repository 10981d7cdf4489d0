#pragma once

#include "engine/IOSMenuItem.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>
#include <memory>

class TransparentWindow;
struct PointerEvent;

// The selection popup: a row of buttons just above the pointer, one per
// item the engine offers for the selected text, shown in TransparentWindow.
// It closes when the pointer moves away, on a key, a click, a drag or a
// scroll elsewhere, and after a button press; the application with the
// selection keeps the keyboard all along. It deletes itself once closed.
//
// Geometry is worked out with y growing upwards from the bottom left of
// screenBounds(), and turned into desktop pixels once, when the row is placed.
class IOSTextMenuViewController : public QObject
{
    Q_OBJECT

public:
    static inline const QString ShowLog = QStringLiteral("showMenuAtPoint:");
    static inline const QString HideLog = QStringLiteral("hideMenu");
    // How far the pointer may go below the point where the row opened before it closes.
    static constexpr qreal AllowedDrop = 25;

    // The primary screen's available area, with its origin taken as (0, 0).
    static QRectF screenBounds();
    // The frame moved into the bounds (origin taken as (0, 0)) by what sticks out at each side.
    static QRectF adjustFrame(const QRectF &frame, const QRectF &forBounds);
    // A point of the desktop in the upward coordinates of screenBounds().
    static QPointF upwardPoint(const QPoint &desktopPoint);

    // A hidden popup of the items, to be shown in the window, which outlives it.
    IOSTextMenuViewController(TransparentWindow &window, const QList<IOSMenuItem> &items, QObject *parent);
    ~IOSTextMenuViewController() override;

    bool isHidden() const { return m_isHidden; }
    const QList<IOSMenuItem> &menuItems() const { return m_menuItems; }
    QPointF locationMenuAppeared() const { return m_locationMenuAppeared; }
    // The row of buttons.
    QWidget *view() const { return m_view.get(); }

    // Shows the row centred above the point (upward coordinates), once.
    void showMenuAtPoint(const QPointF &point);
    void hideMenu();
    void destroyMenu();
    // Lays out one button per item; gives the row's width.
    qreal manageButtons();
    void manageFrameForWidth(qreal width, const QPointF &withShowPoint);
    // Runs the action of the item at `index`, the one the pressed button stands for, and closes the row.
    void buttonPushed(int index);

private:
    void discard();
    void onPointerMoved(const QPoint &position);
    void onEvent(const PointerEvent &event);
    static QRect desktopRect(const QRectF &upwardRect);

    TransparentWindow &m_window;
    bool m_isHidden = true;
    bool m_discarded = false;
    QList<IOSMenuItem> m_menuItems;
    QPointF m_locationMenuAppeared;
    QRectF m_frame; // upward coordinates
    std::unique_ptr<QWidget> m_view;
};
