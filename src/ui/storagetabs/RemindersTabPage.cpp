#include "RemindersTabPage.h"

#include "ui/widgets/FeatureSwitches.h"

#include <QVBoxLayout>

RemindersTabPage::RemindersTabPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RemindersTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Reminders));
}
