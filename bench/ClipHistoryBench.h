#pragma once

#include "model/ClipDigestIndex.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

// A clip history of many clips in a data folder of its own, shared by the benchmarks that need one.
namespace ClipHistoryBench {

inline QByteArray clipData(qint64 n)
{
    return *StyledItem::archivedText(
        StyledText(QString("Clip number %1, a copied line of ordinary length.").arg(n)));
}

// Writes a "History" of `count` clips into the storages folder of the current data folder, with its
// archive, in place of whatever storages were there.
inline void writeHistory(qint64 count)
{
    StorageRegistry::resetForTesting();
    QDir(StorageRegistry::storagesPath()).removeRecursively();
    MSettings::instance().setAllowsClipsDuplicate(false); // filling needs no duplicate check
    auto history = StringStoragePtr::create(); // not yet registered: no archive per clip while filling
    history->setStorageName(StorageRegistry::HistoryName);
    history->setStorageType(StringStorage::ClippingsType);
    history->setStoragePath(QDir(StorageRegistry::storagesPath()).filePath(StorageRegistry::HistoryName));
    QDir().mkpath(history->storagePath());
    for (qint64 n = 0; n < count; ++n)
        history->insertStringData(clipData(n), QVariantList { "text/plain;charset=utf-8" });
    StorageRegistry::sharedRegistry().addStorage(history);
    StorageRegistry::sharedRegistry().flush();
}

// A data folder whose "History" holds `count` clips, kept for the benchmarks of that count.
class History
{
public:
    explicit History(qint64 count)
    {
        qputenv("XDG_DATA_HOME", m_data.path().toUtf8());
        writeHistory(count);
        m_count = count;
    }

    // The registry as a new start reads it, with the clip index filled in the background.
    static StringStoragePtr reopened()
    {
        StorageRegistry::resetForTesting();
        StringStoragePtr history = StorageRegistry::sharedRegistry().storageWithName(
            StorageRegistry::HistoryName, StringStorage::ClippingsType);
        while (ClipDigestIndex::instance().isRefreshing())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        return history;
    }

    static std::shared_ptr<History> of(qint64 count)
    {
        static std::shared_ptr<History> current;
        if (!current || current->m_count != count) {
            current.reset();
            current = std::make_shared<History>(count);
        }
        return current;
    }

private:
    QTemporaryDir m_data;
    qint64 m_count = 0;
};

} // namespace ClipHistoryBench
