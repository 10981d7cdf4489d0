/*
 * Builds QVariant values for a keyed archive's object table: UID references, ordered dictionaries
 * and class entries.
 */
#include "ArchiveEntries.h"

#include "foundation/PlistUid.h"

#include <QVariantList>

namespace ArchiveEntries {

QVariant uid(quint64 value)
{
    return QVariant::fromValue(PlistUid { value });
}

QVariant dict(const OrderedDict &d)
{
    return QVariant::fromValue(d);
}

QVariant classEntry(const QString &name)
{
    // For example, classEntry("Foo") gives $classname Foo and $classes [Foo, NSObject].
    return dict({ { "$classname", name }, { "$classes", QVariantList { name, "NSObject" } } });
}

} // namespace ArchiveEntries
