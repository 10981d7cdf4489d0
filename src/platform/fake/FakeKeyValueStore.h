#pragma once

#include "platform/KeyValueStore.h"
#include "platform/fake/FakeSettingsStore.h"

// An in-memory key-value store that records every write.
class FakeKeyValueStore : public FakeSettingsStore<KeyValueStore>
{
public:
    // Installs a new, empty fake in the platform registry and returns it.
    static FakeKeyValueStore *install();
};
