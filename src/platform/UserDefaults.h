#pragma once

#include "foundation/OrderedDict.h"
#include "platform/Platform.h"

#include <QString>
#include <QVariant>

// The program's preferences. Values are property-list values and read back as
// PropertyList gives them (qint64 for integers, OrderedDict for dictionaries,
// dates to the second).
class UserDefaults
{
public:
    virtual ~UserDefaults() = default;

    // The stored value, else the registered default, else an empty QVariant.
    virtual QVariant value(const QString &key) const = 0;
    // An empty value removes the key. False, and nothing changes, when a
    // property list cannot hold the value.
    virtual bool setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;
    // True when value(key) is not empty, a registered default included.
    virtual bool contains(const QString &key) const = 0;
    // Writes the pending changes now; false when they could not be written.
    virtual bool synchronize() = 0;
    // Values that value() gives for keys without a stored value; never written.
    virtual void registerDefaults(const OrderedDict &defaults) = 0;
    // Forgets the values held in memory, changes not yet written included, and
    // reads the stored ones again at the next use; for after the file was
    // replaced or removed behind the program's back.
    virtual void reload() = 0;
};

template<> std::unique_ptr<UserDefaults> Platform::createDefault<UserDefaults>();
