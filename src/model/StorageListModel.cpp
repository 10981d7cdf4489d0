/*
 * Mirrors the registry's storages of one type as a flat list, passing on each registry row signal
 * only when its storage has that type. Registry rows become list rows by counting the shown
 * storages above them. No rows are cached: rowCount, storageAt and data filter the registry afresh
 * on each call, so they agree with it as soon as it changes.
 */
#include "StorageListModel.h"

#include <algorithm>

StorageListModel::StorageListModel(StorageRegistry &registry, const QString &type, QObject *parent)
    : QAbstractListModel(parent)
    , m_registry(&registry)
    , m_type(type)
{
    connect(
        &registry, &StorageRegistry::storageAboutToBeAdded, this, [this](StringStorage *storage, int row) {
            // Called before the registry inserts, so rowOf counts only the shown storages above
            // the new one: with notes A, script S and notes B in the registry, a notes group
            // arriving at registry row 3 becomes list row 2.
            if (shows(storage))
                beginInsertRows({}, rowOf(row), rowOf(row));
        });
    connect(&registry, &StorageRegistry::storageAdded, this, [this](StringStorage *storage) {
        if (shows(storage))
            endInsertRows();
    });
    connect(
        &registry, &StorageRegistry::storageAboutToBeRemoved, this, [this](StringStorage *storage, int row) {
            if (shows(storage))
                beginRemoveRows({}, rowOf(row), rowOf(row));
        });
    connect(&registry, &StorageRegistry::storageRemoved, this, [this](StringStorage *storage) {
        if (shows(storage))
            endRemoveRows();
    });
    connect(&registry, &StorageRegistry::storageChanged, this, [this](StringStorage *storage, int row) {
        if (shows(storage))
            emit dataChanged(index(rowOf(row)), index(rowOf(row)));
    });
    connect(&registry, &StorageRegistry::storagesAboutToBeReset, this, &StorageListModel::beginResetModel);
    connect(&registry, &StorageRegistry::storagesReset, this, &StorageListModel::endResetModel);
    // A registry dropped under the list (tests make it anew) leaves it empty.
    connect(&registry, &QObject::destroyed, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

QList<StringStoragePtr> StorageListModel::storages() const
{
    // Once the registry is gone the pointer reads null and the list is empty.
    return m_registry ? m_registry->storagesWithType(m_type) : QList<StringStoragePtr>();
}

int StorageListModel::rowOf(int registryRow) const
{
    const QList<StringStoragePtr> &all = m_registry->storages();
    // Counts the shown storages in registry rows 0 to registryRow - 1, so registryRow must lie
    // within the registry's list or one past its end.
    return int(std::count_if(all.cbegin(), all.cbegin() + registryRow,
        [this](const StringStoragePtr &storage) { return shows(storage.data()); }));
}

StringStoragePtr StorageListModel::storageAt(int row) const
{
    const QList<StringStoragePtr> shown = storages();
    return row >= 0 && row < shown.size() ? shown.at(row) : StringStoragePtr();
}

int StorageListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(storages().size());
}

QVariant StorageListModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or a row outside the shown storages gives a null storage, hence an empty
    // QVariant.
    const StringStoragePtr storage = index.isValid() ? storageAt(index.row()) : StringStoragePtr();
    if (!storage)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return storage->storageName();
    if (role == StorageRole)
        return QVariant::fromValue(storage);
    return {};
}
