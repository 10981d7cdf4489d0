#include "SelectionPopup.h"

#include "ui/popup/IOSTextMenuViewController.h"
#include "ui/popup/TransparentWindow.h"

SelectionPopup::SelectionPopup(QObject *parent)
    : QObject(parent)
    , m_window(std::make_unique<TransparentWindow>())
{ }

// The popup on screen hands its row back to the window before the window goes.
SelectionPopup::~SelectionPopup()
{
    delete m_shown;
}

void SelectionPopup::show(const QPoint &pointer, const QList<IOSMenuItem> &items)
{
    if (m_shown)
        m_shown->destroyMenu();
    m_shown = new IOSTextMenuViewController(*m_window, items, this);
    m_shown->showMenuAtPoint(IOSTextMenuViewController::upwardPoint(pointer));
}

IOSTextMenuViewController *SelectionPopup::shownMenu() const
{
    return m_shown;
}
