/*
 * Gives every stored item its archive form. The common fields are encoded and decoded here by key,
 * and archived values are turned back into items by their exact pointer type. Frozen copies become
 * items again on any thread through the class's thawer, which shares the frozen fields.
 */
#include "StorageItem.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/NotificationCenter.h"
#include "model/NoteDescription.h"
#include "model/ScriptDescription.h"
#include "model/StringDescription.h"

#include <QFile>
#include <QFileInfo>

namespace {

void encodeIfPresent(KeyedArchiver &archiver, const QString &key, const QString &value)
{
    // A null string is left out; an empty but non-null one is still written.
    if (!value.isNull())
        archiver.encodeString(key, value);
}

} // namespace

StorageItemPtr StorageItem::fromArchivable(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<QSharedPointer<StringDescription>>())
        return value.value<QSharedPointer<StringDescription>>();
    if (value.metaType() == QMetaType::fromType<QSharedPointer<NoteDescription>>())
        return value.value<QSharedPointer<NoteDescription>>();
    if (value.metaType() == QMetaType::fromType<QSharedPointer<ScriptDescription>>())
        return value.value<QSharedPointer<ScriptDescription>>();
    // Any other type, an empty value included, gives null.
    return {};
}

QSharedPointer<StorageItem> StorageItem::thawed(const Frozen &frozen)
{
    // thaw must be set, as frozen() sets it. The order id is not among the shared fields, so it is
    // copied separately.
    QSharedPointer<StorageItem> item = frozen.thaw(frozen.fields);
    item->m_cid = frozen.cid;
    return item;
}

bool StorageItem::isEqual(const StorageItem &other) const
{
    return className() == other.className() && d->filePath == other.d->filePath;
}

void StorageItem::encodeFileFields(KeyedArchiver &archiver) const
{
    encodeIfPresent(archiver, FilePathKey, d->filePath.toString());
    if (d->dateModified.isValid())
        archiver.encodeObject(DateModifiedKey, d->dateModified);
}

void StorageItem::encodeClipFields(KeyedArchiver &archiver) const
{
    // The context is always written, even when empty, unlike the string fields below.
    archiver.encodeObject(ContextKey, d->context);
    encodeIfPresent(archiver, DateKey, d->date);
    encodeIfPresent(archiver, ApplicationKey, d->application);
    encodeIfPresent(archiver, InfoKey, d->info);
    encodeIfPresent(archiver, CidKey, m_cid);
}

void StorageItem::decodeCommonFields(KeyedUnarchiver &unarchiver)
{
    // Writing through the non-const reference detaches the fields from any frozen copy, so a write
    // in flight keeps the values it took.
    Fields &fields = *d;
    fields.filePath = CompactPath(unarchiver.decodeStringToParse(FilePathKey));
    fields.dateModified = unarchiver.decodeObjectOf<QDateTime>(DateModifiedKey);
    fields.context = unarchiver.decodeObject(ContextKey);
    fields.date = unarchiver.decodeString(DateKey);
    fields.application = unarchiver.decodeString(ApplicationKey);
    fields.info = unarchiver.decodeString(InfoKey);
    m_cid = unarchiver.decodeString(CidKey);
}

QString StorageItem::pathBesideText(const QString &suffix) const
{
    const QFileInfo text(filePath());
    // completeBaseName drops only the last suffix: "/s/a.b.txt" with ".desc" gives "/s/a.b.desc".
    return text.path() + QLatin1Char('/') + text.completeBaseName() + suffix;
}

std::optional<QByteArray> StorageItem::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void StorageItem::postModified()
{
    NotificationCenter::defaultCenter().post(StringModifiedNotification, this);
}
