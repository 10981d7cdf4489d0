#include "StorageItem.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "foundation/NotificationCenter.h"
#include "model/NoteDescription.h"
#include "model/ScriptDescription.h"
#include "model/StringDescription.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

void encodeIfPresent(KeyedArchiver &archiver, const QString &key, const QString &value)
{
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
    return {};
}

bool StorageItem::isEqual(const StorageItem &other) const
{
    return className() == other.className() && m_filePath == other.m_filePath;
}

void StorageItem::encodeFileFields(KeyedArchiver &archiver) const
{
    encodeIfPresent(archiver, FilePathKey, m_filePath);
    if (m_dateModified.isValid())
        archiver.encodeObject(DateModifiedKey, m_dateModified);
}

void StorageItem::encodeClipFields(KeyedArchiver &archiver) const
{
    archiver.encodeObject(ContextKey, m_context);
    encodeIfPresent(archiver, DateKey, m_date);
    encodeIfPresent(archiver, ApplicationKey, m_application);
    encodeIfPresent(archiver, InfoKey, m_info);
    encodeIfPresent(archiver, CidKey, m_cid);
}

void StorageItem::decodeCommonFields(KeyedUnarchiver &unarchiver)
{
    m_filePath = unarchiver.decodeString(FilePathKey);
    m_dateModified = unarchiver.decodeObjectOf<QDateTime>(DateModifiedKey);
    m_context = unarchiver.decodeObject(ContextKey);
    m_date = unarchiver.decodeString(DateKey);
    m_application = unarchiver.decodeString(ApplicationKey);
    m_info = unarchiver.decodeString(InfoKey);
    m_cid = unarchiver.decodeString(CidKey);
}

QString StorageItem::pathBesideText(const QString &suffix) const
{
    const QFileInfo text(m_filePath);
    return text.path() + QLatin1Char('/') + text.completeBaseName() + suffix;
}

bool StorageItem::writeAtomically(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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
