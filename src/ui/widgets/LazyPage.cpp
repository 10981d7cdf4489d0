#include "LazyPage.h"

#include <QVBoxLayout>

LazyPage::LazyPage(Maker make, QWidget *parent)
    : QWidget(parent)
    , m_make(std::move(make))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

QWidget *LazyPage::page()
{
    if (m_page)
        return m_page;
    m_page = m_make();
    m_make = nullptr;
    layout()->addWidget(m_page);
    // A child put into a shown widget would be shown only at the next turn of the event loop.
    if (isVisible()) {
        layout()->activate();
        m_page->show();
    }
    emit built(m_page);
    return m_page;
}

void LazyPage::showEvent(QShowEvent *event)
{
    // Built before the event goes on, so the page is laid out and shown with the holder.
    page();
    QWidget::showEvent(event);
}
