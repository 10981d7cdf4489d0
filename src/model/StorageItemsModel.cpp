/*
 * Shows the storage's items as a flat table, one row per item in storageDescription order. Each
 * column is read from the item, except the name, which is read from the item's name file on first
 * display and cached in m_names. The storage's row signals are passed on as model insertions,
 * removals, moves and resets, and each handler changes m_names in the same way, so the cache keeps
 * one slot per row and each slot follows its item. itemsChanged only empties slots, so those names
 * are read again when next shown.
 */
#include "StorageItemsModel.h"

#include "model/ScriptDescription.h"
#include "model/StyledItem.h"

namespace {

// The name as one line of plain text; empty when the name file is missing.
QString displayName(const StorageItem &item)
{
    if (const auto *styled = dynamic_cast<const StyledItem *>(&item)) {
        const std::optional<PlainOrStyledText> name = styled->name();
        return name ? name->string() : QString();
    }
    if (const auto *script = dynamic_cast<const ScriptDescription *>(&item))
        return script->name().value_or(QString());
    // Items that are neither styled items nor scripts show no name.
    return {};
}

} // namespace

StorageItemsModel::StorageItemsModel(QObject *parent)
    : QAbstractTableModel(parent)
{ }

void StorageItemsModel::setStorage(const StringStoragePtr &storage)
{
    beginResetModel();
    // The old storage's connections go first, so its signals no longer touch a cache sized for the
    // new storage.
    if (m_storage)
        m_storage->disconnect(this);
    m_storage = storage;
    // rowCount already counts the new storage, so every row starts with an empty slot.
    m_names = QList<std::optional<QString>>(rowCount());
    followStorage();
    endResetModel();
}

void StorageItemsModel::followStorage()
{
    if (!m_storage)
        return;
    StringStorage *storage = m_storage.data();
    connect(storage, &StringStorage::itemAboutToBeInserted, this,
        [this](int row) { beginInsertRows({}, row, row); });
    connect(storage, &StringStorage::itemInserted, this, [this](int row) {
        m_names.insert(row, std::nullopt);
        endInsertRows();
    });
    connect(storage, &StringStorage::itemsAboutToBeAppended, this,
        [this](int first, int last) { beginInsertRows({}, first, last); });
    connect(storage, &StringStorage::itemsAppended, this, [this] {
        // The appended rows get empty slots at the end.
        m_names.resize(rowCount());
        endInsertRows();
    });
    connect(storage, &StringStorage::itemAboutToBeRemoved, this,
        [this](int row) { beginRemoveRows({}, row, row); });
    connect(storage, &StringStorage::itemRemoved, this, [this](int row) {
        m_names.removeAt(row);
        endRemoveRows();
    });
    // A model names the row a moved row lands before, counted before the move.
    connect(storage, &StringStorage::itemAboutToBeMoved, this,
        [this](int from, int to) { beginMoveRows({}, from, from, {}, to > from ? to + 1 : to); });
    connect(storage, &StringStorage::itemMoved, this, [this](int from, int to) {
        m_names.move(from, to);
        endMoveRows();
    });
    connect(storage, &StringStorage::itemsChanged, this, &StorageItemsModel::forgetNames);
    connect(storage, &StringStorage::itemsAboutToBeReset, this, &StorageItemsModel::beginResetModel);
    connect(storage, &StringStorage::itemsReset, this, [this] {
        m_names = QList<std::optional<QString>>(rowCount());
        endResetModel();
    });
}

StorageItemPtr StorageItemsModel::itemAt(int row) const
{
    // Out-of-range rows, and every row while there is no storage, give null, which data turns into
    // an empty value.
    if (row < 0 || row >= rowCount())
        return {};
    return m_storage->storageDescription().at(row);
}

int StorageItemsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() || !m_storage ? 0 : int(m_storage->storageDescription().size());
}

int StorageItemsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant StorageItemsModel::data(const QModelIndex &index, int role) const
{
    const StorageItemPtr item = index.isValid() ? itemAt(index.row()) : StorageItemPtr();
    if (!item)
        return {};
    // The item itself is returned for any column under ItemRole.
    if (role == ItemRole)
        return QVariant::fromValue(item);
    if (role != Qt::DisplayRole)
        return {};
    switch (index.column()) {
    case CidColumn:
        return item->cid();
    case NameColumn:
        return nameAt(index.row());
    case ApplicationColumn:
        return item->application();
    case DateColumn:
        return item->date();
    case InfoColumn:
        return item->info();
    default:
        return {};
    }
}

QVariant StorageItemsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case CidColumn:
        return tr("Code");
    case NameColumn:
        return tr("Name");
    case ApplicationColumn:
        return tr("Application");
    case DateColumn:
        return tr("Date");
    case InfoColumn:
        return tr("Type");
    default:
        return {};
    }
}

QString StorageItemsModel::nameAt(int row) const
{
    std::optional<QString> &name = m_names[row];
    // An empty name is cached too, so a missing name file is looked for only once until the row's
    // name is forgotten.
    if (!name)
        name = displayName(*itemAt(row));
    return *name;
}

void StorageItemsModel::forgetNames(int first, int last)
{
    for (int row = first; row <= last; ++row)
        m_names[row].reset();
    // Every column of the rows is reported, though only the name is cached; first and last must be
    // valid rows.
    emit dataChanged(index(first, 0), index(last, ColumnCount - 1));
}
