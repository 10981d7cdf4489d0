/*
 * The status window's icon label installs the accessibility factory once, sizes itself to its
 * frame and turns left and right presses into calls on its delegate.
 */
#include "StatusView.h"

#include "ui/statusitem/StatusViewAccessible.h"
#include "ui/statusitem/StatusViewDelegate.h"

#include <QMouseEvent>

StatusView::StatusView(StatusViewDelegate *delegate, QWidget *parent)
    : QLabel(parent)
    , m_delegate(delegate)
{
    // Once for the process, before the first icon is asked for.
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(&StatusViewAccessible::create);
        return true;
    }();
    setObjectName(QStringLiteral("statusView"));
    setAccessibleName(QStringLiteral("Tallowfen"));
    setAccessibleDescription(tr("Opens the Tallowfen menu; right click opens the Tallowfen window"));
    setGeometry(Frame);
    // The pixmap is scaled to fill the 20 by 20 frame whatever its own size.
    setScaledContents(true);
}

void StatusView::press()
{
    m_delegate->leftMouseDownWithCommand(false);
}

void StatusView::mousePressEvent(QMouseEvent *event)
{
    // Qt reports Command on macOS as the control modifier; buttons other than left and right get
    // the label's own handling.
    if (event->button() == Qt::LeftButton)
        m_delegate->leftMouseDownWithCommand(event->modifiers().testFlag(Qt::ControlModifier));
    else if (event->button() == Qt::RightButton)
        m_delegate->rightMouseDown();
    else
        QLabel::mousePressEvent(event);
}
