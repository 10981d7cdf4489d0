#include "KeyedUnarchiver.h"

#include "foundation/BinaryPlistReader.h"
#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/PlistShapeCheck.h"
#include "foundation/PropertyList.h"

#include <cmath>
#include <utility>

namespace {

// Values that an archive stores as they are, in the object table or in a field.
bool isPlainValue(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    default:
        return false;
    }
}

template<class T> const T *as(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T *>(value.constData()) : nullptr;
}

QString describe(QMetaType type)
{
    if (type == QMetaType::fromType<PlistUid>())
        return QStringLiteral("a reference");
    switch (type.id()) {
    case QMetaType::QString:
        return QStringLiteral("a string");
    case QMetaType::LongLong:
        return QStringLiteral("an integer");
    case QMetaType::Double:
        return QStringLiteral("a number");
    case QMetaType::Bool:
        return QStringLiteral("a boolean");
    case QMetaType::QByteArray:
        return QStringLiteral("data");
    case QMetaType::QDateTime:
        return QStringLiteral("a date");
    case QMetaType::QVariantList:
        return QStringLiteral("an array");
    default:
        return type.isValid() ? QStringLiteral("a %1").arg(QString::fromLatin1(type.name()))
                              : QStringLiteral("nothing");
    }
}

// A plain value with text or bytes of its own. The decoded objects outlive the parsed archive, and
// one that shared its text with that tree would keep the tree's page in use after the tree is freed:
// at thousands of clips, most of the tree's pages would stay with the program.
QVariant ownCopy(const QVariant &value)
{
    if (const QString *text = as<QString>(value); text && !text->isEmpty())
        return QString(text->constData(), text->size());
    if (const QByteArray *bytes = as<QByteArray>(value); bytes && !bytes->isEmpty())
        return QByteArray(bytes->constData(), bytes->size());
    return value;
}

// Beyond this many milliseconds from 2001 a time is not a date of any use, and
// far beyond it the conversion would overflow.
constexpr double LatestMSecs = 1e15;

} // namespace

KeyedUnarchiver::KeyedUnarchiver(qsizetype objectCount, ObjectAt objectAt)
    : m_objectCount(objectCount)
    , m_objectAt(std::move(objectAt))
    , m_states(objectCount, State::NotDecoded)
    , m_decoded(objectCount)
    , m_expanded(objectCount)
    , m_valueLimit(ValueAllowance + ValuesPerObject * quint64(objectCount))
{ }

Result<QVariant> KeyedUnarchiver::unarchiveObject(const QByteArray &data)
{
    if (BinaryPlistReader::open(data))
        return unarchiveBinary(data);
    const auto read = PropertyList::fromData(data);
    if (!read.ok())
        return Result<QVariant>::failure(QStringLiteral("the archive is unreadable: %1").arg(read.error));
    const OrderedDict *archive = as<OrderedDict>(read.value);
    if (!archive)
        return Result<QVariant>::failure(QStringLiteral("the data is not a keyed archive"));
    return unarchiveObject(*archive);
}

Result<QVariant> KeyedUnarchiver::unarchiveObject(const OrderedDict &archive)
{
    const QVariant objects = archive.value(KeyedArchiver::ObjectsKey);
    if (archive.value(KeyedArchiver::ArchiverKey) != KeyedArchiver::ArchiverName
        || objects.typeId() != QMetaType::QVariantList)
        return Result<QVariant>::failure(QStringLiteral("the data is not a keyed archive"));
    const QVariantList table = objects.toList();
    return unarchiveRoot(archive, table.size(), [table](qsizetype index) { return table.at(index); });
}

// Reads the top dictionary with everything in it but the object table, whose objects are read when
// the decoding reaches them.
Result<QVariant> KeyedUnarchiver::unarchiveBinary(const QByteArray &data)
{
    if (auto error = PlistShapeCheck::error(data, PropertyList::MaximumDepth))
        return Result<QVariant>::failure(QStringLiteral("the archive is unreadable: %1").arg(*error));
    const std::optional<BinaryPlistReader> reader = BinaryPlistReader::open(data);
    const auto top = reader->references(reader->topObject());
    if (!top || !top->isDictionary)
        return Result<QVariant>::failure(QStringLiteral("the data is not a keyed archive"));
    OrderedDict archive;
    std::optional<BinaryPlistReader::References> table;
    for (qsizetype i = 0; i < qsizetype(top->keyCount); ++i) {
        Result<QVariant> key = reader->value(top->objects.at(i));
        if (!key)
            return key;
        const quint64 value = top->objects.at(qsizetype(top->keyCount) + i);
        if (key->toString() == KeyedArchiver::ObjectsKey) {
            table = reader->references(value);
            continue;
        }
        Result<QVariant> read = reader->value(value);
        if (!read)
            return read;
        archive.insert(key->toString(), *read);
    }
    if (archive.value(KeyedArchiver::ArchiverKey) != KeyedArchiver::ArchiverName || !table
        || !table->isContainer || table->isDictionary)
        return Result<QVariant>::failure(QStringLiteral("the data is not a keyed archive"));
    const QList<quint64> objects = table->objects;
    return unarchiveRoot(archive, objects.size(),
        [reader = *reader, objects](qsizetype index) { return reader.value(objects.at(index)); });
}

Result<QVariant> KeyedUnarchiver::unarchiveRoot(
    const OrderedDict &archive, qsizetype objectCount, ObjectAt objectAt)
{
    const QVariant top = archive.value(KeyedArchiver::TopKey);
    const OrderedDict *topFields = as<OrderedDict>(top);
    if (!topFields)
        return Result<QVariant>::failure(QStringLiteral("the data is not a keyed archive"));
    if (topFields->value(KeyedArchiver::RootKey).metaType() != QMetaType::fromType<PlistUid>())
        return Result<QVariant>::failure(QStringLiteral("the archive has no root object"));

    KeyedUnarchiver unarchiver(objectCount, std::move(objectAt));
    unarchiver.m_fields = topFields;
    unarchiver.m_className = KeyedArchiver::TopKey;
    QVariant root = unarchiver.decodeObject(KeyedArchiver::RootKey);
    if (unarchiver.failed())
        return Result<QVariant>::failure(unarchiver.m_error);
    return root;
}

QVariant KeyedUnarchiver::object(qsizetype index)
{
    Result<QVariant> read = m_objectAt(index);
    if (!read) {
        fail(QStringLiteral("the archive is unreadable: %1").arg(read.error()));
        return {};
    }
    return std::move(read).value();
}

bool KeyedUnarchiver::containsValueForKey(const QString &key) const
{
    return m_fields->contains(key);
}

QVariant KeyedUnarchiver::decodeObject(const QString &key)
{
    if (failed())
        return {};
    QVariant field = m_fields->value(key);
    if (!field.isValid() || isPlainValue(field))
        return field;
    if (as<PlistUid>(field))
        return decodeReference(field);
    failField(key, QMetaType::fromType<PlistUid>());
    return {};
}

double KeyedUnarchiver::decodeDouble(const QString &key)
{
    const QVariant value = decodeObject(key);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    if (value.isValid())
        failField(key, QMetaType::fromType<double>());
    return 0;
}

QString KeyedUnarchiver::decodeStringToParse(const QString &key)
{
    const QVariant field = m_fields->value(key);
    const PlistUid *uid = as<PlistUid>(field);
    const qsizetype at = uid && uid->value < quint64(m_objectCount) ? qsizetype(uid->value) : 0;
    const QVariant object = at > 0 && m_states.at(at) == State::NotDecoded ? this->object(at) : QVariant();
    const QString *text = as<QString>(object);
    if (failed() || !text)
        return decodeString(key);
    count(1);
    return *text;
}

void KeyedUnarchiver::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
}

QVariant KeyedUnarchiver::decodeReference(const QVariant &reference)
{
    const PlistUid *uid = as<PlistUid>(reference);
    if (!uid) {
        fail(QStringLiteral("the archive holds %1 where a reference belongs")
                 .arg(describe(reference.metaType())));
        return {};
    }
    const quint64 index = uid->value;
    if (failed() || index == 0) // 0 is "$null"
        return {};
    if (index >= quint64(m_objectCount)) {
        fail(QStringLiteral("the archive refers to object %1 of only %2").arg(index).arg(m_objectCount));
        return {};
    }
    const qsizetype at = qsizetype(index);
    if (m_states.at(at) == State::Decoded) {
        count(m_expanded.at(at));
        return m_decoded.at(at);
    }
    if (m_states.at(at) == State::Decoding) {
        fail(QStringLiteral("object %1 of the archive contains itself").arg(index));
        return {};
    }
    const QVariant object = this->object(at);
    if (failed())
        return {};
    const OrderedDict *fields = as<OrderedDict>(object);
    if (!fields) {
        if (!isPlainValue(object)) {
            fail(QStringLiteral("object %1 of the archive is not an object").arg(index));
            return {};
        }
        m_states[at] = State::Decoded;
        m_expanded[at] = 1;
        m_decoded[at] = ownCopy(object);
        count(1);
        return m_decoded.at(at);
    }
    if (m_open.size() == MaximumDepth) {
        fail(QStringLiteral("the archive nests objects deeper than %1 levels").arg(MaximumDepth));
        return {};
    }
    m_states[at] = State::Decoding;
    m_open.append(1);
    QVariant value = decodeArchivedObject(index, *fields);
    m_expanded[at] = m_open.takeLast();
    m_states[at] = State::Decoded;
    m_decoded[at] = value;
    count(m_expanded.at(at));
    return value;
}

QVariant KeyedUnarchiver::decodeArchivedObject(quint64 index, const OrderedDict &fields)
{
    const QVariant classReference = fields.value(KeyedArchiver::ClassKey);
    const PlistUid *classUid = as<PlistUid>(classReference);
    if (!classUid || classUid->value == 0 || classUid->value >= quint64(m_objectCount)) {
        fail(QStringLiteral("object %1 of the archive has no valid class").arg(index));
        return {};
    }
    const QString className = classNameAt(classUid->value);
    if (className.isNull()) {
        fail(QStringLiteral("the class of object %1 of the archive has no name").arg(index));
        return {};
    }
    return decodeFields(className, fields);
}

QString KeyedUnarchiver::classNameAt(quint64 index)
{
    const auto known = m_classNames.constFind(index);
    if (known != m_classNames.cend())
        return *known;
    const QVariant classObject = object(qsizetype(index));
    const OrderedDict *classEntry = as<OrderedDict>(classObject);
    const QVariant name = classEntry ? classEntry->value(KeyedArchiver::ClassNameKey) : QVariant();
    const QString *className = as<QString>(name);
    if (!className)
        return {};
    // A copy of its own: the name outlives the read archive.
    return *m_classNames.insert(index, ownCopy(*className).toString());
}

QVariant KeyedUnarchiver::decodeFields(const QString &className, const OrderedDict &fields)
{
    const OrderedDict *outerFields = std::exchange(m_fields, &fields);
    const QString outerClass = std::exchange(m_className, className);
    QVariant value;
    if (className == KeyedArchiver::ArrayClass || className == MutableArrayClass) {
        value = decodeReferences(KeyedArchiver::ObjectsField);
    } else if (className == KeyedArchiver::DictionaryClass || className == MutableDictionaryClass) {
        const QVariantList keys = decodeReferences(KeyedArchiver::KeysField);
        const QVariantList objects = decodeReferences(KeyedArchiver::ObjectsField);
        if (keys.size() != objects.size())
            fail(QStringLiteral("a dictionary of the archive has %1 keys for %2 values")
                     .arg(keys.size())
                     .arg(objects.size()));
        OrderedDict dict;
        for (qsizetype i = 0; i < keys.size() && !failed(); ++i) {
            if (const QString *key = as<QString>(keys.at(i)))
                dict.insert(*key, objects.at(i));
            else
                fail(QStringLiteral("a dictionary of the archive has a key that is not a string"));
        }
        value = QVariant::fromValue(dict);
    } else if (className == KeyedArchiver::DateClass) {
        const double msecs = decodeDouble(KeyedArchiver::TimeField) * 1000;
        if (!std::isfinite(msecs) || std::abs(msecs) > LatestMSecs)
            fail(QStringLiteral("a date of the archive is out of range"));
        else
            value = PropertyList::referenceDate().addMSecs(std::llround(msecs));
    } else if (const ArchivedClass *archivedClass = KeyedArchiveRegistry::forClassName(className)) {
        value = archivedClass->decode(*this);
    } else {
        fail(QStringLiteral("the archive holds an object of the unknown class %1").arg(className));
    }
    m_fields = outerFields;
    m_className = outerClass;
    return failed() ? QVariant() : value;
}

QVariantList KeyedUnarchiver::decodeReferences(const QString &key)
{
    const QVariant field = m_fields->value(key);
    const QVariantList *references = as<QVariantList>(field);
    if (!references) {
        failField(key, QMetaType::fromType<QVariantList>());
        return {};
    }
    QVariantList values;
    values.reserve(references->size());
    for (const QVariant &reference : *references) {
        values.append(decodeReference(reference));
        if (failed())
            return {};
    }
    return values;
}

void KeyedUnarchiver::count(quint64 values)
{
    if (m_open.isEmpty())
        return;
    m_open.last() += values;
    if (m_open.last() > m_valueLimit)
        fail(QStringLiteral("the archive expands to more than %1 values").arg(m_valueLimit));
}

void KeyedUnarchiver::failField(const QString &key, QMetaType expected)
{
    fail(QStringLiteral("the field %1 of a %2 in the archive should hold %3, not %4")
             .arg(key, m_className, describe(expected), describe(m_fields->value(key).metaType())));
}
