/*
 * Keeps the drop handler and lays a fresh PerchStatusItemDropView over the view whenever a handler
 * is set.
 */
#include "PerchStatusItem.h"

#include "ui/statusitem/PerchStatusItemDropView.h"

PerchStatusItem::PerchStatusItem(QWidget &view)
    : m_view(view)
{ }

void PerchStatusItem::setDropHandler(DropHandler handler)
{
    // m_dropView is a QPointer, so this is harmless when no target exists yet.
    delete m_dropView;
    m_dropHandler = std::move(handler);
    if (!m_dropHandler)
        return;
    m_dropView = new PerchStatusItemDropView(&m_view);
    m_dropView->setStatusItem(this);
    m_dropView->setDropTypes(m_dropTypes);
    m_dropView->setDropHandler(m_dropHandler);
}
