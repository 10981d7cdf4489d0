#pragma once

#include "platform/KeyValueStore.h"
#include "platform/linux/PlistFileStore.h"

// The key-value store as a property list of its own in the preferences folder.
class PlistKeyValueStore : public KeyValueStore
{
public:
    static inline const QString FileName = QStringLiteral("com.brindlecove.tallowfen.kvstore.plist");

    // The file in the preferences folder.
    PlistKeyValueStore();
    explicit PlistKeyValueStore(const QString &path);

    QVariant value(const QString &key) const override { return m_store.value(key); }
    bool setValue(const QString &key, const QVariant &value) override { return m_store.setValue(key, value); }
    void remove(const QString &key) override { m_store.remove(key); }
    bool contains(const QString &key) const override { return m_store.contains(key); }
    bool synchronize() override { return m_store.synchronize(); }

private:
    PlistFileStore m_store;
};
