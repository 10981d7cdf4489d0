/*
 * Builds the Notes page: a feature switch for notes above the controller's primary view, which
 * takes the spare height.
 */
#include "NotesTabPage.h"

#include "model/StringStorage.h"
#include "ui/storagetabs/NotesTabController.h"
#include "ui/storagetabs/StorageTabModels.h"
#include "ui/widgets/FeatureSwitches.h"

#include <QSplitter>
#include <QVBoxLayout>

NotesTabPage::NotesTabPage(QWidget *parent)
    : QWidget(parent)
    , m_models(new StorageTabModels(StringStorage::NotesType, this))
    , m_controller(new NotesTabController(this, *m_models))
{
    setObjectName(QStringLiteral("NotesTabPage"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(FeatureSwitches::makeTabSwitch(FeatureSwitches::Notes));
    layout->addWidget(m_controller->primary(), 1);
}

void NotesTabPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // wake() is called on every show event, after the base handler has run.
    m_controller->wake();
}
