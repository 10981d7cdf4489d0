/*
 * Builds the Clips tab page, an empty vertical layout, with models over the clippings storage.
 */
#include "ClipsTabPage.h"

#include "controllers/StorageTabModels.h"
#include "model/StringStorage.h"

#include <QVBoxLayout>

ClipsTabPage::ClipsTabPage(QWidget *parent)
    : QWidget(parent)
    , m_models(new StorageTabModels(StringStorage::ClippingsType, this))
{
    setObjectName(QStringLiteral("ClipsTabPage"));
    new QVBoxLayout(this);
}
