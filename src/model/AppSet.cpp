/*
 * Reads and writes single keys of a dictionary-rooted property-list file through PropertyList. The
 * readers log an unreadable file but still return whatever value the read gave. setAppSet reads
 * the whole dictionary, sets one key and writes it all back, and refuses when an existing file
 * cannot be read as a dictionary.
 */
#include "AppSet.h"

#include "foundation/Logging.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"

QVariant AppSet::getAppSetAtPath(const QString &path)
{
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    // Only an unreadable file is logged; a missing one answers quietly.
    if (read.status == PropertyList::Status::Unreadable)
        qCWarning(lcModel).noquote() << QStringLiteral("Cannot read %1: %2").arg(path, read.error);
    return read.value;
}

QVariant AppSet::getAppSetForKey(const QString &key, const QString &path)
{
    const QVariant root = getAppSetAtPath(path);
    if (root.typeId() != qMetaTypeId<OrderedDict>())
        return {};
    return root.value<OrderedDict>().value(key);
}

Result<void> AppSet::setAppSet(const QVariant &value, const QString &forKey, const QString &path)
{
    const PropertyList::ReadResult read = PropertyList::readFile(path);
    OrderedDict dict;
    if (read.ok() && read.value.typeId() == qMetaTypeId<OrderedDict>()) {
        dict = read.value.value<OrderedDict>();
    } else if (read.status != PropertyList::Status::Missing) {
        const QString reason = read.ok() ? QStringLiteral("its root is not a dictionary") : read.error;
        qCWarning(lcModel).noquote()
            << QStringLiteral("Not writing %1 over %2: %3").arg(forKey, path, reason);
        return Result<void>::failure(QStringLiteral("%1 cannot be changed: %2").arg(path, reason));
    }
    dict.insert(forKey, value);
    Result<void> written = PropertyList::writeFile(path, QVariant::fromValue(dict));
    qCInfo(lcModel, WriteLog, qUtf8Printable(path));
    if (!written)
        qCWarning(lcModel).noquote() << QStringLiteral("Cannot write %1: %2").arg(path, written.error());
    return written;
}
