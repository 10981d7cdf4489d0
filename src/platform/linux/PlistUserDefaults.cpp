/*
 * Preferences read from a property-list store, with registered defaults answering for keys the
 * file lacks.
 */
#include "PlistUserDefaults.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/PropertyList.h"

PlistUserDefaults::PlistUserDefaults()
    : PlistUserDefaults(AppFolders::preferences() + FileName)
{ }

PlistUserDefaults::PlistUserDefaults(const QString &path)
    : m_store(path)
{ }

QVariant PlistUserDefaults::value(const QString &key) const
{
    const QVariant stored = m_store.value(key);
    // A stored value always wins, and a default only fills a key the store has no value for.
    return stored.isValid() ? stored : m_defaults.value(key);
}

void PlistUserDefaults::registerDefaults(const OrderedDict &defaults)
{
    for (const auto &[key, value] : defaults) {
        // Normalised, so a default reads back with the type a stored value would have.
        auto normalized = PropertyList::normalized(value);
        // A value that cannot be normalised leaves its key without a default.
        if (normalized)
            m_defaults.insert(key, *normalized);
        else
            qCWarning(lcPlatform).noquote()
                << QStringLiteral("No default for %1: %2").arg(key, normalized.error());
    }
}

template<> std::unique_ptr<UserDefaults> Platform::createDefault<UserDefaults>()
{
    return std::make_unique<PlistUserDefaults>();
}
