#pragma once

#include "model/StorageRegistry.h"

#include <QAbstractListModel>
#include <QPointer>

// The storages of one type in registry order, by name: the notes groups or
// the script types. It follows the registry's row signals, so a list on it
// keeps its selection while groups are added, removed and renamed.
class StorageListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    // The storage itself (a StringStoragePtr).
    static constexpr int StorageRole = Qt::UserRole;

    StorageListModel(StorageRegistry &registry, const QString &type, QObject *parent = nullptr);

    // Null outside the rows.
    StringStoragePtr storageAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QList<StringStoragePtr> storages() const;
    bool shows(const StringStorage *storage) const { return storage->storageType() == m_type; }
    // The row in this list of the storage at the registry's row.
    int rowOf(int registryRow) const;

    QPointer<StorageRegistry> m_registry;
    QString m_type;
};
