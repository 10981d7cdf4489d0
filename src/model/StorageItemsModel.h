#pragma once

#include "model/StringStorage.h"

#include <QAbstractTableModel>
#include <optional>

// The items of one storage, newest first, as the clip table and the note and
// script lists show them. It follows the storage's row signals, so a list on
// it keeps its selection and scroll position while clips come and go. Names
// live in the items' files; each is read when first shown and kept until its
// row changes.
class StorageItemsModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // The clip table's columns; the note and script lists show NameColumn.
    enum Column { CidColumn, NameColumn, ApplicationColumn, DateColumn, InfoColumn, ColumnCount };
    // The item itself (a StorageItemPtr), in every column.
    static constexpr int ItemRole = Qt::UserRole;

    explicit StorageItemsModel(QObject *parent = nullptr);

    // Shows the items of the storage; null shows none.
    void setStorage(const StringStoragePtr &storage);
    const StringStoragePtr &storage() const { return m_storage; }
    // Null outside the rows.
    StorageItemPtr itemAt(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void followStorage();
    QString nameAt(int row) const;
    void forgetNames(int first, int last);

    StringStoragePtr m_storage;
    // One entry per row; absent until the row's name is first read.
    mutable QList<std::optional<QString>> m_names;
};
