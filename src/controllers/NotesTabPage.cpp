/*
 * Builds the Notes tab page: models over the notes storage and a layout holding the Notes feature
 * switch.
 */
#include "NotesTabPage.h"

#include "controllers/StorageTabModels.h"
#include "model/StringStorage.h"
#include "settings/FeatureSwitches.h"

#include <QVBoxLayout>

NotesTabPage::NotesTabPage(QWidget *parent)
    : QWidget(parent)
    , m_models(new StorageTabModels(StringStorage::NotesType, this))
{
    setObjectName(QStringLiteral("NotesTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Notes));
}
