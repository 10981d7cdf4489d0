#pragma once

#include <QObject>
#include <QString>
#include <memory>

class QSortFilterProxyModel;
class StorageItemsModel;
class StorageListModel;

// The models of a tab over the storages of one type (the clip history, the
// notes groups, the script types): the list of those storages, the items of
// the one chosen, and the proxy that the tab's list shows the items through.
// They are made on first use, so the storages are read only once the tab
// needs them, not while the window is being built.
class StorageTabModels : public QObject
{
    Q_OBJECT

public:
    StorageTabModels(const QString &type, QObject *parent = nullptr);
    ~StorageTabModels() override;

    // The storage type the tab shows.
    const QString &type() const { return m_type; }
    StorageListModel &storages();
    StorageItemsModel &items();
    QSortFilterProxyModel &proxy();
    // Shows the items of the storage at that row of the storage list; none outside the rows.
    void selectStorage(int row);

private:
    void make();

    QString m_type;
    std::unique_ptr<StorageListModel> m_storages;
    std::unique_ptr<StorageItemsModel> m_items;
    std::unique_ptr<QSortFilterProxyModel> m_proxy;
};
