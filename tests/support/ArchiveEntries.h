#pragma once

#include "foundation/OrderedDict.h"

#include <QString>
#include <QVariant>

// Pieces of a keyed archive's object table, for tests that write one by hand.
namespace ArchiveEntries {

// A reference to the object at index value of the table.
QVariant uid(quint64 value);
QVariant dict(const OrderedDict &d);
// The entry naming an archived object's class, as the archiver writes it.
QVariant classEntry(const QString &name);

} // namespace ArchiveEntries
