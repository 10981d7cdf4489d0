/*
 * Opens, closes and reports a combo box's popup list; it counts as expanded only while its view
 * exists and is visible.
 */
#include "MYExpansionAPI.h"

#include <QAbstractItemView>
#include <QComboBox>

void MYExpansionAPI::setExpanded(QComboBox *box, bool expanded)
{
    if (expanded)
        box->showPopup();
    else
        box->hidePopup();
}

bool MYExpansionAPI::isExpanded(const QComboBox *box)
{
    return box->view() && box->view()->isVisible();
}
