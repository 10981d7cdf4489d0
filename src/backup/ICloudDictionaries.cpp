/*
 * Turns storages and their items into ordered dictionaries for the iCloud backup.
 * storageDictionary walks a storage's items in order and picks scriptDictionary or itemDictionary
 * by each item's runtime type. Both start from the file path and modification date, then add the
 * origin fields. Item text comes from the files on disk: raw bytes for clips and notes, decoded
 * text for scripts.
 */
#include "ICloudDictionaries.h"

#include "model/StringsRegistry.h"

#include <QFile>
#include <QStringDecoder>

namespace {

void insertIfPresent(OrderedDict &dictionary, const QString &key, const QVariant &value)
{
    // An invalid variant, or a string variant holding a null string, is left out; an empty but
    // non-null string is kept.
    if (value.isValid() && !(value.typeId() == QMetaType::QString && value.toString().isNull()))
        dictionary.insert(key, value);
}

std::optional<QByteArray> fileBytes(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives no value, so the caller leaves its key out.
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The fields every item carries.
OrderedDict commonFields(const StorageItem &item)
{
    OrderedDict dictionary;
    dictionary.insert(StorageItem::FilePathKey, item.filePath());
    // An invalid modification date is left out rather than stored.
    if (item.dateModified().isValid())
        dictionary.insert(StorageItem::DateModifiedKey, item.dateModified());
    return dictionary;
}

void addOrigin(OrderedDict &dictionary, const StorageItem &item)
{
    // A list of types is kept as a plain list, which the archive holds.
    insertIfPresent(dictionary, StorageItem::ContextKey,
        item.context().canConvert<QVariantList>() && item.context().typeId() != QMetaType::QString
            ? QVariant(item.context().toList())
            : item.context());
    insertIfPresent(dictionary, StorageItem::ApplicationKey, item.application());
    insertIfPresent(dictionary, StorageItem::DateKey, item.date());
    insertIfPresent(dictionary, StorageItem::InfoKey, item.info());
    insertIfPresent(dictionary, StorageItem::CidKey, item.cid());
}

} // namespace

OrderedDict ICloudDictionaries::itemDictionary(const StyledItem &item)
{
    OrderedDict dictionary = commonFields(item);
    dictionary.insert(StringsRegistry::DictionaryIsAttributedKey, item.isAttributed());
    addOrigin(dictionary, item);
    // The text is stored as raw bytes without decoding, unlike the script text in
    // scriptDictionary.
    if (const auto text = fileBytes(item.filePath()))
        dictionary.insert(StringsRegistry::DictionaryStringKey, *text);
    if (const auto name = fileBytes(item.descriptionPath()))
        dictionary.insert(StringsRegistry::DictionaryNameKey, *name);
    return dictionary;
}

OrderedDict ICloudDictionaries::scriptDictionary(const ScriptDescription &script)
{
    OrderedDict dictionary = commonFields(script);
    insertIfPresent(dictionary, ScriptDescription::LanguageTypeKey, script.languageType());
    addOrigin(dictionary, script);
    if (const auto name = readText(script.descriptionPath()))
        dictionary.insert(StringsRegistry::DictionaryNameKey, *name);
    if (const auto text = readText(script.filePath()))
        dictionary.insert(ScriptKey, *text);
    return dictionary;
}

OrderedDict ICloudDictionaries::storageDictionary(const StringStorage &storage)
{
    QVariantList items;
    items.reserve(storage.storageDescription().size());
    for (const StorageItemPtr &item : storage.storageDescription()) {
        // Items that are neither scripts nor styled items are skipped, so the list can be shorter
        // than the storage.
        if (const auto *script = dynamic_cast<const ScriptDescription *>(item.data()))
            items << QVariant::fromValue(scriptDictionary(*script));
        else if (const auto *styled = dynamic_cast<const StyledItem *>(item.data()))
            items << QVariant::fromValue(itemDictionary(*styled));
    }
    OrderedDict dictionary;
    dictionary.insert(StorageNameKey, storage.storageName());
    dictionary.insert(StoragePathKey, storage.storagePath());
    dictionary.insert(StorageTypeKey, storage.storageType());
    if (!storage.storagDataType().isEmpty())
        dictionary.insert(StorageDataTypeKey, storage.storagDataType());
    dictionary.insert(ItemsKey, items);
    return dictionary;
}

std::optional<QString> ICloudDictionaries::readText(const QString &path)
{
    const std::optional<QByteArray> bytes = fileBytes(path);
    if (!bytes)
        return std::nullopt;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(*bytes);
    // Any invalid byte makes the whole file fall back to Latin-1, which maps every byte to a
    // character. For example, the bytes 0x63 0xE9 are not valid UTF-8 and read as "cé".
    return utf8.hasError() ? QString::fromLatin1(*bytes) : text;
}
