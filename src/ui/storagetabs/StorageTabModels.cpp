/*
 * Holds a tab's three models, created together the first time any accessor is called; the proxy
 * filters the items' name column without regard to case.
 */
#include "StorageTabModels.h"

#include "model/StorageItemsModel.h"
#include "model/StorageListModel.h"
#include "model/StorageRegistry.h"

#include <QSortFilterProxyModel>

StorageTabModels::StorageTabModels(const QString &type, QObject *parent)
    : QObject(parent)
    , m_type(type)
{ }

StorageTabModels::~StorageTabModels() = default;

StorageListModel &StorageTabModels::storages()
{
    make();
    return *m_storages;
}

StorageItemsModel &StorageTabModels::items()
{
    make();
    return *m_items;
}

QSortFilterProxyModel &StorageTabModels::proxy()
{
    make();
    return *m_proxy;
}

void StorageTabModels::selectStorage(int row)
{
    // Calls storages() and items() rather than the members, so the models are created first if
    // needed.
    items().setStorage(storages().storageAt(row));
}

void StorageTabModels::make()
{
    // m_proxy is created last, so its presence means all three models exist.
    if (m_proxy)
        return;
    m_storages = std::make_unique<StorageListModel>(StorageRegistry::sharedRegistry(), m_type);
    m_items = std::make_unique<StorageItemsModel>();
    m_proxy = std::make_unique<QSortFilterProxyModel>();
    m_proxy->setSourceModel(m_items.get());
    m_proxy->setFilterCaseSensitivity(Qt::CaseInsensitive);
    m_proxy->setFilterKeyColumn(StorageItemsModel::NameColumn);
}
