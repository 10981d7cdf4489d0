#pragma once

#include "platform/Platform.h"

#include <QString>
#include <QVariant>

// The small settings store that follows the user (the feature switches and
// settings that are not part of any backup). Values are property-list values
// and read back as PropertyList gives them (qint64 for integers, OrderedDict
// for dictionaries, dates to the second).
class KeyValueStore
{
public:
    virtual ~KeyValueStore() = default;

    // An empty QVariant when the key has no value.
    virtual QVariant value(const QString &key) const = 0;
    // An empty value removes the key. False, and nothing changes, when a
    // property list cannot hold the value.
    virtual bool setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    virtual bool contains(const QString &key) const = 0;
    // Writes the pending changes now; false when they could not be written.
    virtual bool synchronize() = 0;
};

template<> std::unique_ptr<KeyValueStore> Platform::createDefault<KeyValueStore>();
