/*
 * Installs a fresh fake key-value store in the platform registry for tests.
 */
#include "FakeKeyValueStore.h"

FakeKeyValueStore *FakeKeyValueStore::install()
{
    auto store = std::make_unique<FakeKeyValueStore>();
    FakeKeyValueStore *raw = store.get();
    Platform::install<KeyValueStore>(std::move(store));
    return raw;
}
