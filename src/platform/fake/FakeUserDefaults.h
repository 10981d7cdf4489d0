#pragma once

#include "platform/UserDefaults.h"
#include "platform/fake/FakeSettingsStore.h"

// In-memory preferences that record every write; registered defaults are
// answered but, as in the real store, never recorded or written.
class FakeUserDefaults : public FakeSettingsStore<UserDefaults>
{
public:
    // Installs a new, empty fake in the platform registry and returns it.
    static FakeUserDefaults *install();

    QVariant value(const QString &key) const override;
    bool contains(const QString &key) const override { return value(key).isValid(); }
    void registerDefaults(const OrderedDict &defaults) override;
    // The fake has no file to read again: it only counts the calls.
    void reload() override { ++m_reloads; }
    int reloads() const { return m_reloads; }

private:
    OrderedDict m_defaults;
    int m_reloads = 0;
};
