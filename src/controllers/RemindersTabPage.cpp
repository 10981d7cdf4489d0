/*
 * Builds the Reminders tab page with an empty vertical layout.
 */
#include "RemindersTabPage.h"

#include <QVBoxLayout>

RemindersTabPage::RemindersTabPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RemindersTabPage"));
    new QVBoxLayout(this);
}
