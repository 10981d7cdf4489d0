/*
 * Creates the key-value store over its own property-list file in the preferences folder.
 */
#include "PlistKeyValueStore.h"

#include "foundation/AppFolders.h"

PlistKeyValueStore::PlistKeyValueStore()
    : PlistKeyValueStore(AppFolders::preferences() + FileName)
{ }

PlistKeyValueStore::PlistKeyValueStore(const QString &path)
    : m_store(path)
{ }

template<> std::unique_ptr<KeyValueStore> Platform::createDefault<KeyValueStore>()
{
    return std::make_unique<PlistKeyValueStore>();
}
