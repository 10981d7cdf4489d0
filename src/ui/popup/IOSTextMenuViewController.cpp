#include "IOSTextMenuViewController.h"

#include "foundation/Logging.h"
#include "platform/InputMonitor.h"
#include "ui/popup/TransparentWindow.h"
#include "ui/widgets/IOSMenuButton.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

IOSTextMenuViewController::IOSTextMenuViewController(
    TransparentWindow &window, const QList<IOSMenuItem> &items, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_menuItems(items)
    , m_view(std::make_unique<QWidget>())
{
    m_view->setAccessibleName(TransparentWindow::Title);
    InputMonitor &monitor = Platform::get<InputMonitor>();
    connect(&monitor, &InputMonitor::mouseMoved, this, &IOSTextMenuViewController::onPointerMoved);
    connect(&monitor, &InputMonitor::pointerEvent, this, &IOSTextMenuViewController::onEvent);
    connect(&monitor, &InputMonitor::keyDown, this, &IOSTextMenuViewController::destroyMenu);
}

IOSTextMenuViewController::~IOSTextMenuViewController()
{
    if (!m_isHidden)
        m_window.removeRow(m_view.get());
}

void IOSTextMenuViewController::showMenuAtPoint(const QPointF &point)
{
    if (!m_isHidden)
        return;
    manageFrameForWidth(manageButtons(), point);
    m_window.showRow(m_view.get(), desktopRect(m_frame));
    m_locationMenuAppeared = point;
    m_isHidden = false;
    qCInfo(lcEngine, "%s", qPrintable(ShowLog));
}

qreal IOSTextMenuViewController::manageButtons()
{
    const QList<IOSMenuButton *> buttons
        = IOSMenuButton::fillRow(m_view.get(), IOSMenuItem::titles(m_menuItems));
    for (int i = 0; i < buttons.size(); ++i)
        connect(buttons.at(i), &IOSMenuButton::clicked, this, [this, i] { buttonPushed(i); });
    return m_view->width();
}

// The row is as high as its buttons, as fillRow made it.
void IOSTextMenuViewController::manageFrameForWidth(qreal width, const QPointF &withShowPoint)
{
    const qreal height = m_view->height();
    const QRectF wanted(withShowPoint.x() - width / 2, withShowPoint.y() + height / 2, width, height);
    m_frame = adjustFrame(wanted, screenBounds());
    m_view->resize(m_frame.size().toSize());
}

QRectF IOSTextMenuViewController::adjustFrame(const QRectF &frame, const QRectF &forBounds)
{
    const qreal x = std::max(frame.x(), 0.0) - std::max(0.0, frame.x() + frame.width() - forBounds.width());
    const qreal y = std::max(frame.y(), 0.0) - std::max(0.0, frame.y() + frame.height() - forBounds.height());
    return { x, y, frame.width(), frame.height() };
}

QRectF IOSTextMenuViewController::screenBounds()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QRectF(QPointF(0, 0), screen->availableGeometry().size()) : QRectF();
}

QPointF IOSTextMenuViewController::upwardPoint(const QPoint &desktopPoint)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    return { qreal(desktopPoint.x() - area.x()), qreal(area.y() + area.height() - desktopPoint.y()) };
}

QRect IOSTextMenuViewController::desktopRect(const QRectF &upwardRect)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    return QRectF(area.x() + upwardRect.x(), area.y() + area.height() - upwardRect.y() - upwardRect.height(),
        upwardRect.width(), upwardRect.height())
        .toRect();
}

// The row stays while the pointer is at most AllowedDrop below the opening point, at most one and
// a half row heights above it and at most half the row's width to either side, and wherever it is over
// the row: a row moved inside the screen's edge lies partly outside that area, and closing it under
// the pointer on its way to a button gave the click to the window beneath.
void IOSTextMenuViewController::onPointerMoved(const QPoint &position)
{
    if (m_isHidden || desktopRect(m_frame).contains(position))
        return;
    const QPointF d = upwardPoint(position) - m_locationMenuAppeared;
    const qreal w = m_frame.width();
    const qreal h = m_frame.height();
    if (d.y() < -AllowedDrop || d.x() > w * 0.5 || d.x() < -w * 0.5 || d.y() > h * 1.5)
        destroyMenu();
}

// A release is no reason to close: the selection was just made with it. Presses on the row itself
// are the buttons' business.
void IOSTextMenuViewController::onEvent(const PointerEvent &event)
{
    if (event.ownWindow || event.kind == PointerEvent::Release)
        return;
    if (event.kind == PointerEvent::Press && event.button == MouseButton::Left) {
        const QList<IOSMenuButton *> buttons = m_view->findChildren<IOSMenuButton *>();
        if (std::any_of(buttons.begin(), buttons.end(), [](IOSMenuButton *b) { return b->isPushed(); }))
            return;
    }
    destroyMenu();
}

// The item is known by the button's place in the row, never by its title: two items may share one.
void IOSTextMenuViewController::buttonPushed(int index)
{
    const std::function<void()> action = m_menuItems.value(index).action;
    if (action)
        action();
    destroyMenu();
}

void IOSTextMenuViewController::destroyMenu()
{
    if (m_isHidden)
        return;
    hideMenu();
    discard();
}

void IOSTextMenuViewController::hideMenu()
{
    qCInfo(lcEngine, "%s", qPrintable(HideLog));
    m_isHidden = true;
    m_window.removeRow(m_view.get());
}

void IOSTextMenuViewController::discard()
{
    if (m_discarded)
        return;
    m_discarded = true;
    disconnect(&Platform::get<InputMonitor>(), nullptr, this, nullptr);
    deleteLater();
}
