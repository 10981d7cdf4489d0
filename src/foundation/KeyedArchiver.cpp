#include "KeyedArchiver.h"

#include "foundation/BinaryPlistWriter.h"
#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/PropertyList.h"

#include <utility>

namespace {

// Streamed archives give every reference four bytes, as the number of objects is known only at the end:
// two would stop at 65,536 objects, a history of a few thousand clips.
constexpr int StreamedReferenceSize = 4;

} // namespace

KeyedArchiver::KeyedArchiver(BinaryPlistWriter *writer)
    : m_writer(writer)
{
    append(NullObject);
}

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
    const PlistUid root = archiver.reference(rootObject);
    if (!archiver.m_error.isEmpty())
        return Result<OrderedDict>::failure(archiver.m_error);
    OrderedDict archive = header(root);
    archive.insert(ObjectsKey, archiver.m_objects);
    return archive;
}

Result<void> KeyedArchiver::writeBinary(const QVariant &rootObject, QIODevice &device)
{
    BinaryPlistStream stream(device, StreamedReferenceSize);
    BinaryPlistWriter writer(stream);
    // The archive's dictionary is numbered first, as in an archive written whole; its bytes come last.
    const quint64 top = stream.reserve();
    KeyedArchiver archiver(&writer);
    const PlistUid root = archiver.reference(rootObject);
    if (!archiver.m_error.isEmpty())
        return Result<void>::failure(archiver.m_error);
    const quint64 objects = stream.reserve();
    stream.writeCollection(objects, BinaryPlistStream::Kind::Array, archiver.m_written);
    QList<quint64> keys;
    QList<quint64> values;
    for (const auto &[key, value] : header(root)) {
        keys << writer.add(key);
        values << writer.add(value, 1);
    }
    keys << writer.add(ObjectsKey);
    values << objects;
    stream.writeCollection(top, BinaryPlistStream::Kind::Dictionary, keys + values);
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
    return form == Form::Binary ? PropertyList::toBinary(plist) : PropertyList::toXml(plist);
}

void KeyedArchiver::encodeObject(const QString &key, const QVariant &value)
{
    encodeField(key, QVariant::fromValue(reference(value)));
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
    if (key.startsWith(QLatin1Char('$')))
        fail(QStringLiteral("the field name %1 is reserved for the archive").arg(key));
    else
        m_fields->insert(key, value);
}

PlistUid KeyedArchiver::reference(const QVariant &value)
{
    if (!m_error.isEmpty() || !value.isValid())
        return {}; // "$null"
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
    case QMetaType::QString: {
        const auto found = m_strings.constFind(value.toString());
        if (found != m_strings.cend())
            return { *found };
        break;
    }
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
    auto plain = PropertyList::normalized(value);
    if (!plain) {
        fail(plain.error());
        return {};
    }
    const PlistUid uid = append(*plain);
    if (value.typeId() == QMetaType::QString)
        m_strings.insert(value.toString(), uid.value);
    return uid;
}

PlistUid KeyedArchiver::builtInObjectReference(const QVariant &value)
{
    if (value.typeId() == QMetaType::QDateTime) {
        const QDateTime date = value.toDateTime();
        if (!date.isValid()) {
            fail(QStringLiteral("cannot archive an invalid date"));
            return {};
        }
        return objectReference(DateClass, { DateClass, KeyedArchiveRegistry::RootClass },
            [&] { encodeDouble(TimeField, double(PropertyList::referenceDate().msecsTo(date)) / 1000); });
    }
    if (value.typeId() == QMetaType::QVariantList || value.typeId() == QMetaType::QStringList) {
        return objectReference(ArrayClass, { ArrayClass, KeyedArchiveRegistry::RootClass }, [&] {
            QVariantList objects;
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
    const void *identity = archivedClass.identity ? archivedClass.identity(value) : nullptr;
    const std::pair<int, const void *> key { archivedClass.type.id(), identity };
    if (identity) {
        const auto found = m_identities.constFind(key);
        if (found != m_identities.cend()) {
            if (*found == 0)
                fail(QStringLiteral("cannot archive a %1 that contains itself").arg(archivedClass.className));
            return { *found };
        }
        m_identities.insert(key, 0);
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
    if (m_depth == MaximumDepth) {
        fail(QStringLiteral("cannot archive objects nested deeper than %1 levels").arg(MaximumDepth));
        return {};
    }
    // The slot is taken first, so an object comes before the objects it refers to.
    const PlistUid uid = append(QVariant());
    OrderedDict fields;
    OrderedDict *outer = std::exchange(m_fields, &fields);
    ++m_depth;
    encode();
    --m_depth;
    m_fields = outer;
    fields.insert(ClassKey, QVariant::fromValue(classReference(className, classes)));
    store(uid, QVariant::fromValue(fields));
    return uid;
}

PlistUid KeyedArchiver::classReference(const QString &className, const QStringList &classes)
{
    const auto found = m_classes.constFind(className);
    if (found != m_classes.cend())
        return { *found };
    const PlistUid uid = append(QVariant::fromValue(OrderedDict {
        { ClassNameKey, className },
        { ClassesKey, QVariantList(classes.cbegin(), classes.cend()) },
    }));
    m_classes.insert(className, uid.value);
    return uid;
}

PlistUid KeyedArchiver::append(const QVariant &object)
{
    if (!m_writer) {
        m_objects.append(object);
        return { quint64(m_objects.size() - 1) };
    }
    m_written.append(0);
    const PlistUid uid { quint64(m_written.size() - 1) };
    if (object.isValid())
        store(uid, object);
    return uid;
}

void KeyedArchiver::store(PlistUid uid, const QVariant &object)
{
    if (m_writer)
        m_written[qsizetype(uid.value)] = m_writer->add(object, 2);
    else
        m_objects[qsizetype(uid.value)] = object;
}
