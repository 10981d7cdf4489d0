/*
 * Builds the Scripts tab page: models over storages of the scripts type, a controller that lays
 * out the lists and the editor, and the tab's feature switch above the controller's splitter.
 */
#include "ScriptsTabPage.h"

#include "model/StringStorage.h"
#include "ui/storagetabs/ScriptsTabController.h"
#include "ui/storagetabs/StorageTabModels.h"
#include "ui/widgets/FeatureSwitches.h"

#include <QSplitter>
#include <QVBoxLayout>

ScriptsTabPage::ScriptsTabPage(QWidget *parent)
    : QWidget(parent)
    , m_models(new StorageTabModels(StringStorage::ScriptsType, this))
    , m_controller(new ScriptsTabController(this, *m_models))
{
    setObjectName(QStringLiteral("ScriptsTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Scripts));
    layout->addWidget(m_controller->primary(), 1);
}

// wake does its work only once; later showings return at once.
void ScriptsTabPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_controller->wake();
}
