/*
 * Keeps a map from key to the time an alarm was shown. The map is loaded once from the property
 * list when the record is made, and save writes it out in full after every change that alters it.
 */
#include "ShownAlarmRecord.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"

#include <QDir>

ShownAlarmRecord::ShownAlarmRecord()
{
    const PropertyList::ReadResult read = PropertyList::readFile(path());
    // The unreadable file is set aside and the record starts empty; the next save writes a new
    // file.
    if (read.status == PropertyList::Status::Unreadable) {
        PropertyList::moveAside(path(), read.error);
        return;
    }
    const OrderedDict stored = read.value.value<OrderedDict>();
    for (const QString &key : stored.keys())
        m_shown.insert(key, stored.value(key).toDateTime());
}

QString ShownAlarmRecord::path()
{
    return QDir(AppFolders::applicationSupport()).filePath(FileName);
}

void ShownAlarmRecord::setShown(const QString &key, const QDateTime &when)
{
    m_shown.insert(key, when);
    // Each call rewrites the whole record before returning.
    save();
}

void ShownAlarmRecord::keepOnly(const QSet<QString> &keys)
{
    const qsizetype before = m_shown.size();
    m_shown.removeIf([&keys](const std::pair<const QString &, QDateTime &> &entry) {
        return !keys.contains(entry.first);
    });
    // Only a removal rewrites the file.
    if (m_shown.size() != before)
        save();
}

void ShownAlarmRecord::save() const
{
    OrderedDict record;
    for (auto entry = m_shown.cbegin(); entry != m_shown.cend(); ++entry)
        record.insert(entry.key(), entry.value());
    const Result<void> written = PropertyList::writeFile(path(), QVariant::fromValue(record));
    // A failed write is only logged; the map keeps the change, and the next save writes it along
    // with the rest.
    if (!written.ok())
        qCWarning(lcModel) << "The shown reminder alarms could not be recorded:" << written.error();
}
