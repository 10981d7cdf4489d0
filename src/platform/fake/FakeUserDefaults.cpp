/*
 * Installs the fake preferences; reads answer stored values first and fall back to defaults
 * registered through registerDefaults().
 */
#include "FakeUserDefaults.h"

FakeUserDefaults *FakeUserDefaults::install()
{
    auto defaults = std::make_unique<FakeUserDefaults>();
    FakeUserDefaults *raw = defaults.get();
    Platform::install<UserDefaults>(std::move(defaults));
    return raw;
}

QVariant FakeUserDefaults::value(const QString &key) const
{
    const QVariant stored = FakeSettingsStore::value(key);
    // A stored value shadows a registered default for the same key, so contains() is true for
    // either.
    return stored.isValid() ? stored : m_defaults.value(key);
}

void FakeUserDefaults::registerDefaults(const OrderedDict &defaults)
{
    for (const auto &[key, value] : defaults) {
        // Values that PropertyList::normalized rejects are dropped instead of being registered.
        if (auto normalized = PropertyList::normalized(value))
            m_defaults.insert(key, *normalized);
    }
}
