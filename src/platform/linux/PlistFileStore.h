#pragma once

#include "foundation/OrderedDict.h"

#include <QString>
#include <QTimer>
#include <QVariant>
#include <optional>

// A dictionary of settings kept in an XML property list. The file is read at
// first use and replaced atomically. Changes are written together on the next
// turn of the event loop, at synchronize() and at destruction, so saving many
// keys in a row writes the file once. A file that exists but cannot be read is
// moved aside (and logged) before anything is written in its place; if it
// cannot be moved, the store keeps its changes in memory and writes nothing.
class PlistFileStore
{
public:
    explicit PlistFileStore(const QString &path);
    ~PlistFileStore();

    PlistFileStore(const PlistFileStore &) = delete;
    PlistFileStore &operator=(const PlistFileStore &) = delete;

    const QString &path() const { return m_path; }

    QVariant value(const QString &key) const;
    bool contains(const QString &key) const;
    // An empty value removes the key; false when a property list cannot hold the value.
    bool setValue(const QString &key, const QVariant &value);
    void remove(const QString &key);
    bool synchronize();
    // Drops the values in memory and the changes not yet written; the file is read again at the next use.
    void reload();

private:
    OrderedDict &values() const;
    void load() const;
    void changed();

    QString m_path;
    mutable std::optional<OrderedDict> m_values; // read at first use
    mutable bool m_writable = true;
    bool m_dirty = false;
    QTimer m_saveTimer;
};
