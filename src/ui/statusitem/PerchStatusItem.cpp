#include "PerchStatusItem.h"

#include "ui/statusitem/PerchStatusItemDropView.h"
#include "ui/statusitem/StatusItemControl.h"

PerchStatusItem &PerchStatusItem::sharedInstance()
{
    static PerchStatusItem item;
    return item;
}

void PerchStatusItem::setDropHandler(DropHandler handler)
{
    delete m_dropView;
    m_dropHandler = std::move(handler);
    StatusItemControl *control = StatusItemControl::instance();
    if (!m_dropHandler || !control)
        return;
    m_dropView = new PerchStatusItemDropView(control->parentView());
    m_dropView->setStatusItem(this);
    m_dropView->setDropTypes(m_dropTypes);
    m_dropView->setDropHandler(m_dropHandler);
}
