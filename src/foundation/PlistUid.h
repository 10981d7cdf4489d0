#pragma once

#include <QDebug>
#include <QMetaType>

// A property-list UID: the reference from one object of a keyed archive to
// another, by its index in the archive's object table.
struct PlistUid
{
    quint64 value = 0;

    bool operator==(const PlistUid &) const = default;
};

inline QDebug operator<<(QDebug debug, const PlistUid &uid)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "PlistUid(" << uid.value << ')';
    return debug;
}

Q_DECLARE_METATYPE(PlistUid)
