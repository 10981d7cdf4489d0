/*
 * A label that serves as the status item's view: a left press goes to the delegate with whether
 * Control was held, a right press goes as rightMouseDown, and other buttons go on to QLabel.
 */
#include "StatusView.h"

#include "controllers/StatusViewDelegate.h"

#include <QMouseEvent>

StatusView::StatusView(StatusViewDelegate *delegate, QWidget *parent)
    : QLabel(parent)
    , m_delegate(delegate)
{
    setObjectName(QStringLiteral("statusView"));
    setAccessibleName(QStringLiteral("Tallowfen"));
    // Scaled contents stretch the picture to fill the fixed Frame.
    setGeometry(Frame);
    setScaledContents(true);
}

void StatusView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_delegate->leftMouseDownWithCommand(event->modifiers().testFlag(Qt::ControlModifier));
    else if (event->button() == Qt::RightButton)
        m_delegate->rightMouseDown();
    else
        QLabel::mousePressEvent(event);
}
