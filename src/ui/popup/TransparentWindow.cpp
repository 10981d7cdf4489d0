#include "TransparentWindow.h"

#include "ui/popup/TransparentView.h"
#include "ui/widgets/IOSMenuButton.h"

#include <QPainterPath>
#include <QVBoxLayout>

TransparentWindow::TransparentWindow()
    : QWidget(nullptr,
        Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus)
    , m_view(new TransparentView(this))
{
    setWindowTitle(Title);
    setAccessibleName(Title);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
}

void TransparentWindow::showRow(QWidget *row, const QRect &geometry)
{
    if (m_row && m_row != row)
        m_row->hide();
    m_row = row;
    row->setParent(m_view);
    row->move(0, 0);
    row->show();
    setGeometry(geometry);
    setMask(maskOf(row));
    show();
    raise();
}

void TransparentWindow::removeRow(QWidget *row)
{
    if (row != m_row)
        return;
    m_row = nullptr;
    hide();
    row->hide();
    row->setParent(nullptr); // its controller owns it, and may outlive this window at quit
}

QRegion TransparentWindow::maskOf(QWidget *row) const
{
    QRegion mask;
    for (const IOSMenuButton *button : row->findChildren<IOSMenuButton *>()) {
        QPainterPath shape;
        shape.addRoundedRect(button->geometry(), IOSMenuButton::CornerRadius, IOSMenuButton::CornerRadius);
        mask += QRegion(shape.toFillPolygon().toPolygon());
    }
    return mask;
}
