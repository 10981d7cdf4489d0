/*
 * Builds the Scripts tab page: models over the scripts storage and a layout holding the Scripts
 * feature switch.
 */
#include "ScriptsTabPage.h"

#include "controllers/StorageTabModels.h"
#include "model/StringStorage.h"
#include "settings/FeatureSwitches.h"

#include <QVBoxLayout>

ScriptsTabPage::ScriptsTabPage(QWidget *parent)
    : QWidget(parent)
    , m_models(new StorageTabModels(StringStorage::ScriptsType, this))
{
    setObjectName(QStringLiteral("ScriptsTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Scripts));
}
