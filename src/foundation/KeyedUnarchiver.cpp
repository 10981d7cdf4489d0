/*
 * Reads a keyed archive back into values. prepare parses the data and checks "$archiver",
 * "$objects" and a UID root in "$top". XML text is parsed whole. A binary archive keeps only the
 * references of its object table, so each object is read when first needed. decodeRoot makes the
 * top fields the current fields and decodes "root" through decodeReference, which caches each
 * table index with its state, refuses cycles and deep nesting, and counts the values each object
 * expands to against a limit set by the table size. decodeFields picks arrays, dictionaries, dates
 * or a registered class by class name, swapping in that object's fields while its decode function
 * calls back in. The first error is kept, and from then on every decode returns an empty value.
 */
#include "KeyedUnarchiver.h"

#include "foundation/BinaryPlistReader.h"
#include "foundation/KeyedArchiveRegistry.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/PlistShapeCheck.h"
#include "foundation/PropertyList.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Values that an archive stores as they are, in the object table or in a field.
bool isPlainValue(const QVariant &value)
{
    // Lists, dictionaries and UIDs are not plain: a dictionary in the table is an archived object,
    // a UID is a reference, and a list in a field is read only through referencesIn.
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

// Matches the stored type exactly, with no conversion: a LongLong variant gives null for
// as<double>. The pointer is valid only while the variant lives unchanged.
template<class T> const T *as(const QVariant &value)
{
    return value.metaType() == QMetaType::fromType<T>() ? static_cast<const T *>(value.constData()) : nullptr;
}

// Names a type for error messages. The UID is tested before the switch because it is a user type
// with no fixed id, and an invalid type, such as that of a missing field, reads "nothing".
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
    // Building from the characters and their count makes a new buffer. Empty values are returned
    // as they are, since they hold nothing to share.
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

// The three per-index tables are indexed by UID value. The value limit grows with the table, so
// repeated references to shared objects cannot expand an archive beyond a bound set by its size.
KeyedUnarchiver::KeyedUnarchiver(OrderedDict topFields, qsizetype objectCount, ObjectAt objectAt)
    : m_topFields(std::move(topFields))
    , m_objectCount(objectCount)
    , m_objectAt(std::move(objectAt))
    , m_states(objectCount, State::NotDecoded)
    , m_decoded(objectCount)
    , m_expanded(objectCount)
    , m_valueLimit(ValueAllowance + ValuesPerObject * quint64(objectCount))
{ }

// Parses, then decodes the root; a failure to prepare is passed on unchanged.
Result<QVariant> KeyedUnarchiver::unarchiveObject(const QByteArray &data)
{
    Result<std::unique_ptr<KeyedUnarchiver>> unarchiver = prepare(data);
    return unarchiver ? unarchiver.value()->decodeRoot() : Result<QVariant>::failure(unarchiver);
}

Result<QVariant> KeyedUnarchiver::unarchiveObject(const OrderedDict &archive)
{
    Result<std::unique_ptr<KeyedUnarchiver>> unarchiver = prepare(archive);
    return unarchiver ? unarchiver.value()->decodeRoot() : Result<QVariant>::failure(unarchiver);
}

// Binary data is recognised first. Anything else goes through PropertyList::fromData, which builds
// the whole tree before any object is decoded.
Result<std::unique_ptr<KeyedUnarchiver>> KeyedUnarchiver::prepare(const QByteArray &data)
{
    using Prepared = Result<std::unique_ptr<KeyedUnarchiver>>;
    if (BinaryPlistReader::open(data))
        return prepareBinary(data);
    const auto read = PropertyList::fromData(data);
    if (!read.ok())
        return Prepared::failure(QStringLiteral("the archive is unreadable: %1").arg(read.error));
    const OrderedDict *archive = as<OrderedDict>(read.value);
    if (!archive)
        return Prepared::failure(QStringLiteral("the data is not a keyed archive"));
    return prepare(*archive);
}

// The lambda holds its own copy of the table, so the objects stay readable for as long as the
// unarchiver lives.
Result<std::unique_ptr<KeyedUnarchiver>> KeyedUnarchiver::prepare(const OrderedDict &archive)
{
    const QVariant objects = archive.value(KeyedArchiver::ObjectsKey);
    if (archive.value(KeyedArchiver::ArchiverKey) != KeyedArchiver::ArchiverName
        || objects.typeId() != QMetaType::QVariantList)
        return Result<std::unique_ptr<KeyedUnarchiver>>::failure(
            QStringLiteral("the data is not a keyed archive"));
    const QVariantList table = objects.toList();
    return prepareRoot(archive, table.size(), [table](qsizetype index) { return table.at(index); });
}

// Reads the top dictionary with everything in it but the object table, whose objects are read when
// the decoding reaches them.
Result<std::unique_ptr<KeyedUnarchiver>> KeyedUnarchiver::prepareBinary(const QByteArray &data)
{
    using Prepared = Result<std::unique_ptr<KeyedUnarchiver>>;
    // Reached from prepare only after open has succeeded on the same data, so the reader below is
    // used without a check. The shape check first rejects data nested deeper than
    // PropertyList::MaximumDepth.
    if (auto error = PlistShapeCheck::error(data, PropertyList::MaximumDepth))
        return Prepared::failure(QStringLiteral("the archive is unreadable: %1").arg(*error));
    const std::optional<BinaryPlistReader> reader = BinaryPlistReader::open(data);
    const auto top = reader->references(reader->topObject());
    if (!top || !top->isDictionary)
        return Prepared::failure(QStringLiteral("the data is not a keyed archive"));
    OrderedDict archive;
    std::optional<BinaryPlistReader::References> table;
    // A binary dictionary lists its key references first and then its value references: with
    // keyCount 4, key i is at i and its value at 4 + i.
    for (qsizetype i = 0; i < qsizetype(top->keyCount); ++i) {
        Result<QVariant> key = reader->value(top->objects.at(i));
        if (!key)
            return Prepared::failure(key);
        const quint64 value = top->objects.at(qsizetype(top->keyCount) + i);
        // The object table itself is not read, only its list of references, which later fetches
        // one object at a time.
        if (key->toString() == KeyedArchiver::ObjectsKey) {
            table = reader->references(value);
            continue;
        }
        Result<QVariant> read = reader->value(value);
        if (!read)
            return Prepared::failure(read);
        archive.insert(key->toString(), *read);
    }
    // The table must be an array: a container that is not a dictionary.
    if (archive.value(KeyedArchiver::ArchiverKey) != KeyedArchiver::ArchiverName || !table
        || !table->isContainer || table->isDictionary)
        return Prepared::failure(QStringLiteral("the data is not a keyed archive"));
    const QList<quint64> objects = table->objects;
    // Each call reads the object again from the data; what is kept is cached by decodeReference in
    // m_decoded.
    return prepareRoot(archive, objects.size(),
        [reader = *reader, objects](qsizetype index) { return reader.value(objects.at(index)); });
}

Result<std::unique_ptr<KeyedUnarchiver>> KeyedUnarchiver::prepareRoot(
    const OrderedDict &archive, qsizetype objectCount, ObjectAt objectAt)
{
    using Prepared = Result<std::unique_ptr<KeyedUnarchiver>>;
    // The root's index is not checked against the table here; decodeReference checks it when it is
    // decoded.
    const QVariant top = archive.value(KeyedArchiver::TopKey);
    const OrderedDict *topFields = as<OrderedDict>(top);
    if (!topFields)
        return Prepared::failure(QStringLiteral("the data is not a keyed archive"));
    if (topFields->value(KeyedArchiver::RootKey).metaType() != QMetaType::fromType<PlistUid>())
        return Prepared::failure(QStringLiteral("the archive has no root object"));
    return std::unique_ptr<KeyedUnarchiver>(
        new KeyedUnarchiver(*topFields, objectCount, std::move(objectAt)));
}

// The top fields act as the outermost object, and "$top" names its class in error messages. With
// nothing open, the root's own values go to no count.
Result<QVariant> KeyedUnarchiver::decodeRoot()
{
    m_fields = &m_topFields;
    m_className = KeyedArchiver::TopKey;
    QVariant root = decodeObject(KeyedArchiver::RootKey);
    m_fields = nullptr;
    if (failed())
        return Result<QVariant>::failure(m_error);
    return root;
}

// Hands out up to count further values of the earliest cut list that still holds references,
// dropping cuts already used up. The result pairs them with the holder, the innermost object that
// was open around the list when it was cut. Gives nothing once there are no cuts or after a
// failure.
KeyedUnarchiver::CutValues KeyedUnarchiver::decodeCutValues(qsizetype count)
{
    while (!m_cuts.isEmpty() && m_cuts.first().rest.isEmpty())
        m_cuts.removeFirst();
    if (m_cuts.isEmpty() || failed())
        return {};
    CutList &cut = m_cuts.first();
    // With 30 references left and count 100, all 30 are taken and the emptied cut is dropped on
    // the next call.
    const QVariantList references = cut.rest.first(std::min(count, cut.rest.size()));
    cut.rest.remove(0, references.size());
    // Decoded inside the objects that were open around the list, so that every check of a whole read
    // holds: a value that contains one of them, nesting too deep, too many values.
    reopen(cut.open);
    QVariantList values = decodeReferences(references);
    closeReopened(cut.open.size());
    return { m_decoded.at(cut.open.last()), std::move(values) };
}

// Each object is opened again with its earlier expanded count and marked Decoding, so a value that
// refers back to it fails as containing itself.
void KeyedUnarchiver::reopen(const QList<qsizetype> &objects)
{
    for (const qsizetype index : objects) {
        m_open.append({ index, m_expanded.at(index), m_expanded.at(index), m_states.at(index) });
        m_states[index] = State::Decoding;
    }
}

// Pops the innermost objects first, keeps their grown counts, restores their states and adds each
// one's growth to the object that is then innermost.
void KeyedUnarchiver::closeReopened(qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i) {
        const OpenObject object = m_open.takeLast();
        m_expanded[object.index] = object.values;
        m_states[object.index] = object.state;
        this->count(object.values - object.before);
    }
}

// One read of a table object; a failed read is recorded and gives an empty value.
QVariant KeyedUnarchiver::object(qsizetype index)
{
    Result<QVariant> read = m_objectAt(index);
    if (!read) {
        fail(QStringLiteral("the archive is unreadable: %1").arg(read.error()));
        return {};
    }
    return std::move(read).value();
}

// Looks only at the fields of the object being decoded.
bool KeyedUnarchiver::containsValueForKey(const QString &key) const
{
    return m_fields->contains(key);
}

// A missing field gives an invalid value without failing. A plain value is returned as it stands
// and a UID is resolved; a list or dictionary in a field fails.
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

// Integers are accepted as numbers, so 3 reads as 3.0. A missing field gives 0 without failing.
double KeyedUnarchiver::decodeDouble(const QString &key)
{
    const QVariant value = decodeObject(key);
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::LongLong)
        return value.toDouble();
    if (value.isValid())
        failField(key, QMetaType::fromType<double>());
    return 0;
}

// For a string object not yet decoded, returns its text straight from the table, without caching
// it in m_decoded or copying it, and counts one value. Index 0, an index out of range, an object
// already decoded or not a string goes to decodeString, which reports any error.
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

QVariantList KeyedUnarchiver::decodeLongList(const QString &key)
{
    // Only a list that an object's decode function reads is cut: its holder is that object.
    const QVariant field = m_fields->value(key);
    // A negative head length turns cutting off. The marker is taken only by decodeArchivedObject
    // for this very index; it is cleared below as well, in case the list was already decoded or
    // never reached.
    if (const PlistUid *uid = as<PlistUid>(field); uid && m_headLength >= 0 && !m_open.isEmpty())
        m_listToCut = uid->value;
    QVariantList list = decodeObjectOf<QVariantList>(key);
    m_listToCut = 0;
    return list;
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
    // Once failed, nothing more is read.
    if (failed() || index == 0) // 0 is "$null"
        return {};
    if (index >= quint64(m_objectCount)) {
        fail(QStringLiteral("the archive refers to object %1 of only %2").arg(index).arg(m_objectCount));
        return {};
    }
    const qsizetype at = qsizetype(index);
    // A shared object counts its whole expansion again each time it is referenced: a list of 10
    // strings, 11 values with itself, referred to 3 times adds 33.
    if (m_states.at(at) == State::Decoded) {
        count(m_expanded.at(at));
        return m_decoded.at(at);
    }
    // Decoding means the object is among those open around this reference, so the archive has a
    // cycle.
    if (m_states.at(at) == State::Decoding) {
        fail(QStringLiteral("object %1 of the archive contains itself").arg(index));
        return {};
    }
    const QVariant object = this->object(at);
    if (failed())
        return {};
    const OrderedDict *fields = as<OrderedDict>(object);
    // A plain value in the table expands to one value and is cached as a copy of its own.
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
    // The open entry collects the values that this object's fields expand to while they are
    // decoded.
    m_open.append({ at, 1 });
    QVariant value = decodeArchivedObject(index, *fields);
    m_expanded[at] = m_open.takeLast().values;
    // A list cut short is decoded again if anything else refers to it, for that holder.
    m_states[at] = isCut(at) ? State::NotDecoded : State::Decoded;
    m_decoded[at] = value;
    count(m_expanded.at(at));
    return value;
}

QVariant KeyedUnarchiver::decodeArchivedObject(quint64 index, const OrderedDict &fields)
{
    const QVariant classReference = fields.value(KeyedArchiver::ClassKey);
    const PlistUid *classUid = as<PlistUid>(classReference);
    // Index 0 is "$null", so a class must lie between 1 and the table size minus one.
    if (!classUid || classUid->value == 0 || classUid->value >= quint64(m_objectCount)) {
        fail(QStringLiteral("object %1 of the archive has no valid class").arg(index));
        return {};
    }
    const QString className = classNameAt(classUid->value);
    if (className.isNull()) {
        fail(QStringLiteral("the class of object %1 of the archive has no name").arg(index));
        return {};
    }
    // The marker is cleared whichever object is reached, so only the list that decodeLongList
    // pointed at can be cut.
    const bool cut = index == std::exchange(m_listToCut, 0);
    return decodeFields(className, fields, cut);
}

// Names are cached by the class object's index. A class entry with no string name gives a null
// string; a failed read has also recorded its error.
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

QVariant KeyedUnarchiver::decodeFields(const QString &className, const OrderedDict &fields, bool cut)
{
    // The caller's fields and class name come back on every path, so its decode function keeps
    // reading its own fields after a nested object returns.
    const OrderedDict *outerFields = std::exchange(m_fields, &fields);
    const QString outerClass = std::exchange(m_className, className);
    QVariant value;
    if (className == KeyedArchiver::ArrayClass || className == MutableArrayClass) {
        // Here m_open.last() is the array itself, just opened by decodeReference.
        if (const std::optional<QVariantList> references = referencesIn(KeyedArchiver::ObjectsField))
            value = cut ? decodeHead(m_open.last().index, *references) : decodeReferences(*references);
    } else if (className == KeyedArchiver::DictionaryClass || className == MutableDictionaryClass) {
        // Keys are decoded before values; a missing key or value list fails through referencesIn.
        const QVariantList keys
            = decodeReferences(referencesIn(KeyedArchiver::KeysField).value_or(QVariantList()));
        const QVariantList objects
            = decodeReferences(referencesIn(KeyedArchiver::ObjectsField).value_or(QVariantList()));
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
        // NS.time is in seconds from the reference date: 1.5 becomes 1500 ms, rounded to the
        // nearest millisecond.
        const double msecs = decodeDouble(KeyedArchiver::TimeField) * 1000;
        if (!std::isfinite(msecs) || std::abs(msecs) > LatestMSecs)
            fail(QStringLiteral("a date of the archive is out of range"));
        else
            value = PropertyList::referenceDate().addMSecs(std::llround(msecs));
    } else if (const ArchivedClass *archivedClass = KeyedArchiveRegistry::forClassName(className)) {
        // The decode function reads this object's fields through decodeObject and the other decode
        // methods.
        value = archivedClass->decode(*this);
    } else {
        fail(QStringLiteral("the archive holds an object of the unknown class %1").arg(className));
    }
    m_fields = outerFields;
    m_className = outerClass;
    // A failure anywhere inside discards the whole value.
    return failed() ? QVariant() : value;
}

// A missing field or one that holds anything but a list fails and gives no list.
std::optional<QVariantList> KeyedUnarchiver::referencesIn(const QString &key)
{
    const QVariant field = m_fields->value(key);
    if (const QVariantList *references = as<QVariantList>(field))
        return *references;
    failField(key, QMetaType::fromType<QVariantList>());
    return std::nullopt;
}

// Stops at the first failure and gives an empty list, not a partial one.
QVariantList KeyedUnarchiver::decodeReferences(const QVariantList &references)
{
    QVariantList values;
    values.reserve(references.size());
    for (const QVariant &reference : references) {
        values.append(decodeReference(reference));
        if (failed())
            return {};
    }
    return values;
}

// With a head length of 50 and 120 references, 50 are decoded now and 70 are kept with every
// object open around the list but the list itself, to be handed out by decodeCutValues.
QVariantList KeyedUnarchiver::decodeHead(qsizetype list, const QVariantList &references)
{
    if (references.size() <= m_headLength)
        return decodeReferences(references);
    QList<qsizetype> open;
    for (qsizetype i = 0; i + 1 < m_open.size(); ++i)
        open << m_open.at(i).index;
    m_cuts.append({ list, open, references.mid(m_headLength) });
    return decodeReferences(references.first(m_headLength));
}

// Checks every cut still held, the used-up ones included, until decodeCutValues drops them.
bool KeyedUnarchiver::isCut(qsizetype list) const
{
    return std::any_of(
        m_cuts.cbegin(), m_cuts.cend(), [list](const CutList &cut) { return cut.list == list; });
}

// Counts go to the innermost open object and reach the outer ones as each object closes, so the
// limit is checked against every total; at the root level nothing is counted.
void KeyedUnarchiver::count(quint64 values)
{
    if (m_open.isEmpty())
        return;
    m_open.last().values += values;
    if (m_open.last().values > m_valueLimit)
        fail(QStringLiteral("the archive expands to more than %1 values").arg(m_valueLimit));
}

// The message names the expected kind and the kind the field holds, in the current class.
void KeyedUnarchiver::failField(const QString &key, QMetaType expected)
{
    fail(QStringLiteral("the field %1 of a %2 in the archive should hold %3, not %4")
             .arg(key, m_className, describe(expected), describe(m_fields->value(key).metaType())));
}
