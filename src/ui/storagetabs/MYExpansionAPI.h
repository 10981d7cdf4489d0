#pragma once

class QComboBox;

// Opening and closing a combo box's list from code.
namespace MYExpansionAPI {

void setExpanded(QComboBox *box, bool expanded);
bool isExpanded(const QComboBox *box);

} // namespace MYExpansionAPI
