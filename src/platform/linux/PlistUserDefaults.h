#pragma once

#include "platform/UserDefaults.h"
#include "platform/linux/PlistFileStore.h"

// The preferences as the property list that the general backup item copies.
class PlistUserDefaults : public UserDefaults
{
public:
    static inline const QString FileName = QStringLiteral("com.brindlecove.tallowfen.plist");

    // The file in the preferences folder.
    PlistUserDefaults();
    explicit PlistUserDefaults(const QString &path);

    QVariant value(const QString &key) const override;
    bool setValue(const QString &key, const QVariant &value) override { return m_store.setValue(key, value); }
    void remove(const QString &key) override { m_store.remove(key); }
    bool contains(const QString &key) const override { return value(key).isValid(); }
    bool synchronize() override { return m_store.synchronize(); }
    void registerDefaults(const OrderedDict &defaults) override;
    void reload() override { m_store.reload(); }

private:
    PlistFileStore m_store;
    OrderedDict m_defaults;
};
