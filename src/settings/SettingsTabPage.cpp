#include "SettingsTabPage.h"

#include "settings/BackupPane.h"

#include <QVBoxLayout>

SettingsTabPage::SettingsTabPage(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingsTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new BackupPane);
}
