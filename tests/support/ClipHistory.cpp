/*
 * Reads the clip history through the shared storage registry. clips keeps only the items that are
 * string descriptions, and texts turns each one into its characters. The on-disk variants reset
 * the registry first, so the history is loaded again from its files rather than taken from memory.
 */
#include "ClipHistory.h"

#include "model/StorageRegistry.h"

StringStoragePtr ClipHistory::history()
{
    return StorageRegistry::sharedRegistry().storageWithName(
        StorageRegistry::HistoryName, StringStorage::ClippingsType);
}

QList<QSharedPointer<StringDescription>> ClipHistory::clips()
{
    QList<QSharedPointer<StringDescription>> found;
    if (const StringStoragePtr storage = history()) {
        for (const StorageItemPtr &item : storage->storageDescription()) {
            // Items of other types are skipped, so the list can be shorter than the storage.
            if (const auto clip = item.dynamicCast<StringDescription>())
                found << clip;
        }
    }
    return found;
}

QStringList ClipHistory::texts()
{
    QStringList texts;
    for (const auto &clip : clips())
        texts << clip->string().value_or(StyledText()).string();
    return texts;
}

QStringList ClipHistory::textsOnDisk()
{
    StorageRegistry::resetForTesting();
    return texts();
}

QString ClipHistory::newestTextOnDisk()
{
    StorageRegistry::resetForTesting();
    const StringStoragePtr storage = history();
    if (!storage || storage->storageDescription().isEmpty())
        return {};
    const auto newest = storage->storageDescription().first().dynamicCast<StringDescription>();
    // A newest item that is not a string description gives an empty text, as an empty history
    // does.
    return newest ? newest->string().value_or(StyledText()).string() : QString();
}
