#include "SettingsTabPage.h"

#include <QVBoxLayout>

SettingsTabPage::SettingsTabPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsTabPage"));
    new QVBoxLayout(this);
}
