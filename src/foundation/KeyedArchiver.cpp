/*
 * Builds keyed archives: a flat list of objects that refer to each other by PlistUid, with slot 0
 * kept for the null object. reference sends a value down the string, scalar, built-in or
 * registered-class path. objectReference takes an object's slot before encoding it and gathers its
 * fields in the current Fields. It then adds the class entry and stores the dictionary. Without a
 * stream, the list is kept in m_objects and wrapped in the header. With one, writeBinary sends
 * each object to a BinaryPlistStream as soon as it is stored, and m_written maps each UID to the
 * stream index of its bytes.
 */
#include "KeyedArchiver.h"

#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/PropertyList.h"

#include <string_view>
#include <utility>

namespace {

// Streamed archives give every reference four bytes, as the number of objects is known only at the end:
// two would stop at 65,536 objects, a history of a few thousand clips.
constexpr int StreamedReferenceSize = 4;

} // namespace

KeyedArchiver::KeyedArchiver(BinaryPlistStream *stream)
    : m_stream(stream)
{
    // The writer exists only in streamed mode, and every use of m_writer comes after a check that
    // m_stream is set.
    if (stream)
        m_writer.emplace(*stream);
    // This first append takes slot 0, the one a default PlistUid refers to, so every later object
    // has a nonzero UID.
    append(NullObject);
}

KeyedArchiver::HashedString::HashedString(const QString &text)
    : text(text)
    , hash(std::hash<std::u16string_view>()(
          { reinterpret_cast<const char16_t *>(text.utf16()), size_t(text.size()) }))
{ }

OrderedDict KeyedArchiver::header(PlistUid root)
{
    return {
        { VersionKey, Version },
        { ArchiverKey, ArchiverName },
        { TopKey, QVariant::fromValue(OrderedDict { { RootKey, QVariant::fromValue(root) } }) },
    };
}

Result<OrderedDict> KeyedArchiver::archivedPropertyList(const QVariant &rootObject)
{
    KeyedArchiver archiver;
    // Objects are appended while the root is referenced, so the header is built only once
    // m_objects is complete.
    const PlistUid root = archiver.reference(rootObject);
    if (!archiver.m_error.isEmpty())
        return Result<OrderedDict>::failure(archiver.m_error);
    OrderedDict archive = header(root);
    // The object list comes after the header's version, archiver and top entries.
    archive.insert(ObjectsKey, archiver.m_objects);
    return archive;
}

Result<void> KeyedArchiver::writeBinary(const QVariant &rootObject, QIODevice &device)
{
    BinaryPlistStream stream(device, StreamedReferenceSize);
    // The archive's dictionary is numbered first, as in an archive written whole; its bytes come last.
    const quint64 top = stream.reserve();
    // Constructing the archiver streams the null object at once.
    KeyedArchiver archiver(&stream);
    const PlistUid root = archiver.reference(rootObject);
    if (!archiver.m_error.isEmpty())
        return Result<void>::failure(archiver.m_error);
    const quint64 objects = stream.reserve();
    // m_written now holds, for each UID in order, the stream index of that object's bytes.
    stream.writeCollection(objects, BinaryPlistStream::Kind::Array, archiver.m_written);
    BinaryPlistWriter &writer = *archiver.m_writer;
    QList<quint64> keys;
    QList<quint64> values;
    for (const auto &[key, value] : header(root)) {
        keys << writer.add(key);
        // Depth 1: these values sit inside the archive's dictionary.
        values << writer.add(value, 1);
    }
    keys << writer.add(ObjectsKey);
    values << objects;
    stream.writeDictionary(top, keys, values);
    // Header errors are checked only after the dictionary is written; on an error, finish is
    // skipped.
    if (!writer.error().isEmpty())
        return Result<void>::failure(writer.error());
    return stream.finish(top);
}

Result<QByteArray> KeyedArchiver::archivedData(const QVariant &rootObject, Form form)
{
    auto archive = archivedPropertyList(rootObject);
    if (!archive)
        return Result<QByteArray>::failure(archive.error());
    const QVariant plist = QVariant::fromValue(*archive);
    // Both forms are made from the whole archive built in memory, unlike writeBinary.
    return form == Form::Binary ? PropertyList::toBinary(plist) : PropertyList::toXml(plist);
}

void KeyedArchiver::encodeObject(const QString &key, const QVariant &value)
{
    encodeField(key, QVariant::fromValue(reference(value)));
}

void KeyedArchiver::encodeString(const QString &key, const QString &value)
{
    encodeField(key, QVariant::fromValue(stringReference(value)));
}

void KeyedArchiver::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
}

void KeyedArchiver::encodeField(const QString &key, const QVariant &value)
{
    Q_ASSERT(m_fields); // encode functions run only while their object is encoded
    if (!m_error.isEmpty())
        return;
    // A $ key fails the whole archive: the error is kept, and every later field is ignored.
    if (key.startsWith(QLatin1Char('$')))
        fail(QStringLiteral("the field name %1 is reserved for the archive").arg(key));
    else
        insertField(*m_fields, key, value);
}

void KeyedArchiver::insertField(Fields &fields, const QString &key, const QVariant &value)
{
    if (!m_stream) {
        fields.table.insert(key, value);
        return;
    }
    // Streamed, the key and value are written now and only their indexes are kept; storeFields
    // writes the dictionary itself.
    const quint64 keyIndex = streamedKey(key);
    const quint64 valueIndex = streamedValue(value);
    const qsizetype at = fields.keys.indexOf(keyIndex);
    // A repeated key keeps its first position and takes the later value's index.
    if (at >= 0) {
        fields.values[at] = valueIndex;
        return;
    }
    fields.keys.append(keyIndex);
    fields.values.append(valueIndex);
}

PlistUid KeyedArchiver::reference(const QVariant &value)
{
    // Once an error is kept, every reference is the null UID and nothing more is appended.
    if (!m_error.isEmpty() || !value.isValid())
        return {}; // "$null"
    // Registered classes are looked up before the built-in kinds, so a registration for one of
    // those types takes its place.
    if (const ArchivedClass *archivedClass = KeyedArchiveRegistry::forType(value.metaType()))
        return registeredReference(value, *archivedClass);
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList || type == QMetaType::QVariantMap
        || type == QMetaType::QDateTime || type == qMetaTypeId<OrderedDict>())
        return builtInObjectReference(value);
    return scalarReference(value);
}

PlistUid KeyedArchiver::scalarReference(const QVariant &value)
{
    switch (value.typeId()) {
    // Strings go through stringReference, so equal texts share one object.
    case QMetaType::QString:
        return stringReference(value.toString());
    case QMetaType::QByteArray:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        break;
    default:
        fail(QStringLiteral("cannot archive a %1: its class is not registered")
                 .arg(QString::fromLatin1(value.metaType().name())));
        return {};
    }
    // The value passes PropertyList's own checks before it becomes an object, and a refusal fails
    // the archive.
    auto plain = PropertyList::normalized(value);
    if (!plain) {
        fail(plain.error());
        return {};
    }
    return append(*plain);
}

PlistUid KeyedArchiver::stringReference(const QString &text)
{
    if (!m_error.isEmpty())
        return {};
    // One look-up finds the equal string or makes room for this one: a large history has tens of
    // thousands of strings, each hashed as a whole. No string takes slot 0, which holds "$null".
    quint64 &known = m_strings[HashedString(text)];
    // A nonzero slot means an equal string was stored; a new entry starts at 0.
    if (known != 0)
        return { known };
    auto plain = PropertyList::normalized(text);
    if (!plain) {
        fail(plain.error());
        return {};
    }
    // If normalized refused the text, the entry stays 0, so an equal string later is checked
    // again.
    known = append(*plain).value;
    return { known };
}

PlistUid KeyedArchiver::builtInObjectReference(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) {
            fail(QStringLiteral("cannot archive an invalid date"));
            return {};
        }
        // The date is stored as seconds from PropertyList's reference date: one and a half seconds
        // after it encodes 1.5, and earlier dates are negative.
        return objectReference(DateClass, { DateClass, KeyedArchiveRegistry::RootClass },
            [&] { encodeDouble(TimeField, double(PropertyList::referenceDate().msecsTo(date)) / 1000); });
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        return objectReference(ArrayClass, { ArrayClass, KeyedArchiveRegistry::RootClass }, [&] {
            QVariantList objects;
            // Items are referenced inside encode, so their slots follow the array's own.
            for (const QVariant &item : value.toList())
                objects.append(QVariant::fromValue(reference(item)));
            encodeField(ObjectsField, objects);
        });
    }
    const OrderedDict dict = value.typeId() == QMetaType::QVariantMap ? OrderedDict::fromMap(value.toMap())
                                                                      : value.value<OrderedDict>();
    return objectReference(DictionaryClass, { DictionaryClass, KeyedArchiveRegistry::RootClass }, [&] {
        QVariantList keys;
        QVariantList objects;
        // Each key is referenced as a string before its value, so the key's string object comes
        // before the value's objects.
        for (const auto &[key, item] : dict) {
            keys.append(QVariant::fromValue(reference(key)));
            objects.append(QVariant::fromValue(reference(item)));
        }
        encodeField(KeysField, keys);
        encodeField(ObjectsField, objects);
    });
}

PlistUid KeyedArchiver::registeredReference(const QVariant &value, const ArchivedClass &archivedClass)
{
    // Without identity every value is its own object; with it, values of one type with equal
    // identity share one UID.
    const void *identity = archivedClass.identity ? archivedClass.identity(value) : nullptr;
    const std::pair<int, const void *> key { archivedClass.type.id(), identity };
    if (identity) {
        const auto found = m_identities.constFind(key);
        if (found != m_identities.cend()) {
            // 0 marks an object still being encoded, so meeting it again means the object holds
            // itself. No real object has UID 0, which is the null slot.
            if (*found == 0)
                fail(QStringLiteral("cannot archive a %1 that contains itself").arg(archivedClass.className));
            return { *found };
        }
        m_identities.insert(key, 0);
        // Holding the value keeps alive the data its identity points at, so no other value in this
        // archive can come to have that address.
        m_keptAlive.append(value);
    }
    const PlistUid uid = objectReference(
        archivedClass.className, archivedClass.classes, [&] { archivedClass.encode(value, *this); });
    if (identity)
        m_identities.insert(key, uid.value);
    return uid;
}

template<class Encode>
PlistUid KeyedArchiver::objectReference(const QString &className, const QStringList &classes, Encode encode)
{
    // m_depth counts the objects being encoded at once; the one that would pass MaximumDepth fails
    // and becomes null.
    if (m_depth == MaximumDepth) {
        fail(QStringLiteral("cannot archive objects nested deeper than %1 levels").arg(MaximumDepth));
        return {};
    }
    // The slot is taken first, so an object comes before the objects it refers to.
    const PlistUid uid = append(QVariant());
    Fields fields;
    // Fields that nested objects encode go to their own Fields, and this object's are put back
    // afterwards.
    Fields *outer = std::exchange(m_fields, &fields);
    ++m_depth;
    encode();
    --m_depth;
    m_fields = outer;
    // The class entry is made after the fields, so the classes of nested objects get their UIDs
    // first.
    insertField(fields, ClassKey, QVariant::fromValue(classReference(className, classes)));
    storeFields(uid, fields);
    return uid;
}

PlistUid KeyedArchiver::classReference(const QString &className, const QStringList &classes)
{
    // Class entries are shared by name: the first class list given for a name is the one stored.
    const HashedString name(className);
    const auto found = m_classes.constFind(name);
    if (found != m_classes.cend())
        return { *found };
    const PlistUid uid = append(QVariant::fromValue(OrderedDict {
        { ClassNameKey, className },
        { ClassesKey, QVariantList(classes.cbegin(), classes.cend()) },
    }));
    m_classes.insert(name, uid.value);
    return uid;
}

PlistUid KeyedArchiver::append(const QVariant &object)
{
    if (!m_stream) {
        // In memory, the UID is the object's position in m_objects.
        m_objects.append(object);
        return { quint64(m_objects.size() - 1) };
    }
    // Both tables grow by one for every UID, and 0 in either means not yet written.
    m_written.append(0);
    m_uids.push_back(0);
    const PlistUid uid { quint64(m_written.size() - 1) };
    if (object.isValid())
        store(uid, object);
    return uid;
}

void KeyedArchiver::store(PlistUid uid, const QVariant &object)
{
    if (!m_stream) {
        m_objects[qsizetype(uid.value)] = object;
        return;
    }
    // The archive's strings are one object each already: the stream need not look for an equal one.
    const bool plainString = object.typeId() == QMetaType::QString && !object.toString().contains(QChar(0));
    // Depth 2: stored objects sit inside the objects array, which sits inside the archive's
    // dictionary.
    m_written[qsizetype(uid.value)] = plainString ? m_stream->writeScalar(object) : m_writer->add(object, 2);
}

void KeyedArchiver::storeFields(PlistUid uid, const Fields &fields)
{
    if (!m_stream) {
        store(uid, QVariant::fromValue(fields.table));
        return;
    }
    // The dictionary is written after its keys and values, whose indexes are already known.
    const quint64 index = m_stream->reserve();
    m_stream->writeDictionary(index, fields.keys, fields.values);
    m_written[qsizetype(uid.value)] = index;
}

quint64 KeyedArchiver::streamedKey(const QString &key)
{
    // The look-up key points into the string's own data, and keeping the string in m_keyNames
    // keeps that data alive while the key is stored.
    const std::pair<const QChar *, qsizetype> text { key.constData(), key.size() };
    const auto found = m_keys.constFind(text);
    if (found != m_keys.cend())
        return *found;
    const quint64 index = m_writer->add(key);
    m_keys.insert(text, index);
    m_keyNames << key;
    return index;
}

quint64 KeyedArchiver::streamedValue(const QVariant &value)
{
    if (value.typeId() == qMetaTypeId<PlistUid>())
        return streamedUid(value.value<PlistUid>());
    if (value.typeId() != QMetaType::QVariantList)
        return m_writer->add(value, 2);
    // The archive's own arrays hold references to its objects.
    const quint64 index = m_stream->reserve();
    const QVariantList items = value.toList();
    QList<quint64> references;
    references.reserve(items.size());
    for (const QVariant &item : items)
        references.append(streamedValue(item));
    m_stream->writeCollection(index, BinaryPlistStream::Kind::Array, references);
    return index;
}

// Every reference to an object refers to it by the same UID, written once: most are the class entries
// of thousands of objects of a few classes.
quint64 KeyedArchiver::streamedUid(PlistUid uid)
{
    // m_uids gets an entry for each UID append gives, so uid.value is in range for any UID this
    // archiver made.
    quint64 &index = m_uids[uid.value];
    if (index == 0) // the archive's dictionary is the stream's object 0, so no UID is
        index = m_stream->writeScalar(QVariant::fromValue(uid));
    return index;
}
