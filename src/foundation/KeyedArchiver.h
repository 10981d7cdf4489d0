#pragma once

#include "foundation/BinaryPlistWriter.h"
#include "foundation/OrderedDict.h"
#include "foundation/PlistUid.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVarLengthArray>
#include <QVariant>
#include <optional>
#include <vector>

class QIODevice;
struct ArchivedClass;

// Writes a value into a keyed archive: a property list with "$archiver",
// "$version", "$top" (whose "root" refers to the value) and "$objects", the
// table of archived objects with "$null" at index 0. Objects refer to each
// other by UID. Strings, numbers, booleans and data are stored as plain
// property-list values; lists, dictionaries and dates as objects of the
// classes NSArray, NSDictionary and NSDate; other types must be registered
// with KeyedArchiveRegistry, whose encode functions call the encode methods
// below for their fields.
class KeyedArchiver
{
public:
    // Deeper nesting of objects is refused, as the unarchiver refuses it.
    static constexpr int MaximumDepth = 64;
    static constexpr qint64 Version = 100000;
    static inline const QString ArchiverName = QStringLiteral("NSKeyedArchiver");
    static inline const QString NullObject = QStringLiteral("$null");
    static inline const QString RootKey = QStringLiteral("root");
    static inline const QString ArchiverKey = QStringLiteral("$archiver");
    static inline const QString VersionKey = QStringLiteral("$version");
    static inline const QString TopKey = QStringLiteral("$top");
    static inline const QString ObjectsKey = QStringLiteral("$objects");
    static inline const QString ClassKey = QStringLiteral("$class");
    static inline const QString ClassNameKey = QStringLiteral("$classname");
    static inline const QString ClassesKey = QStringLiteral("$classes");
    static inline const QString ArrayClass = QStringLiteral("NSArray");
    static inline const QString DictionaryClass = QStringLiteral("NSDictionary");
    static inline const QString DateClass = QStringLiteral("NSDate");
    static inline const QString ObjectsField = QStringLiteral("NS.objects");
    static inline const QString KeysField = QStringLiteral("NS.keys");
    static inline const QString TimeField = QStringLiteral("NS.time");

    // The archive as a property-list dictionary, or why the value cannot be archived.
    static Result<OrderedDict> archivedPropertyList(const QVariant &rootObject);
    // Binary archives are smaller, and quicker to write and to read.
    enum class Form { Xml, Binary };
    // The archive as property-list bytes.
    static Result<QByteArray> archivedData(const QVariant &rootObject, Form form = Form::Xml);
    // Writes the archive in the binary form straight to the device, each object
    // as soon as it is encoded, so that the archive of a large history never
    // stands whole in memory.
    static Result<void> writeBinary(const QVariant &rootObject, QIODevice &device);

    // The fields of the object being encoded. Keys must not begin with '$'.
    // An object goes into the object table (once, if its type has identity) and
    // the field refers to it; the other kinds are stored in the field itself.
    void encodeObject(const QString &key, const QVariant &value);
    void encodeString(const QString &key, const QString &value);
    void encodeData(const QString &key, const QByteArray &value) { encodeObject(key, value); }
    void encodeInt(const QString &key, qint64 value) { encodeField(key, value); }
    void encodeDouble(const QString &key, double value) { encodeField(key, value); }
    void encodeBool(const QString &key, bool value) { encodeField(key, value); }
    // Ends the archiving with this error; the first error is the one reported.
    void fail(const QString &error);

private:
    // The fields of the object being encoded: a dictionary for the object table, or, when the archive is
    // streamed, the stream's indexes of their keys and values.
    struct Fields
    {
        OrderedDict table;
        QVarLengthArray<quint64, 16> keys;
        QVarLengthArray<quint64, 16> values;
    };

    // With a stream, each object goes to it once encoded instead of into the object table.
    explicit KeyedArchiver(BinaryPlistStream *stream = nullptr);

    // The archive's dictionary without its object table.
    static OrderedDict header(PlistUid root);

    void encodeField(const QString &key, const QVariant &value);
    PlistUid reference(const QVariant &value);
    // Strings, numbers, booleans and data: plain values in the object table.
    PlistUid scalarReference(const QVariant &value);
    // Equal strings are one object.
    PlistUid stringReference(const QString &text);
    // Arrays, dictionaries and dates: objects of their classes.
    PlistUid builtInObjectReference(const QVariant &value);
    PlistUid registeredReference(const QVariant &value, const ArchivedClass &archivedClass);
    // Encodes the fields that `encode` writes into a new object of the class.
    template<class Encode>
    PlistUid objectReference(const QString &className, const QStringList &classes, Encode encode);
    PlistUid classReference(const QString &className, const QStringList &classes);
    PlistUid append(const QVariant &object);
    // Puts the object into the slot that append() took for it.
    void store(PlistUid uid, const QVariant &object);
    void storeFields(PlistUid uid, const Fields &fields);
    // Sets the field of the object, replacing a field of the same name.
    void insertField(Fields &fields, const QString &key, const QVariant &value);
    // The stream's index of a field's key, value, or reference to an object of the archive.
    quint64 streamedKey(const QString &key);
    quint64 streamedValue(const QVariant &value);
    quint64 streamedUid(PlistUid uid);

    QVariantList m_objects;
    BinaryPlistStream *m_stream = nullptr;
    std::optional<BinaryPlistWriter> m_writer; // with a stream
    // With a stream: for each slot, the index of its object in the property list.
    QList<quint64> m_written;
    // With a stream: for each slot, the index of the UID that refers to it, written once; 0 until then.
    std::vector<quint64> m_uids;
    // With a stream: field names by the address of their text. They are the encoders' constants, so each
    // is found without hashing its content; the names are kept so that no address is reused.
    QHash<std::pair<const QChar *, qsizetype>, quint64> m_keys;
    QStringList m_keyNames;
    Fields *m_fields = nullptr; // the fields of the object being encoded
    int m_depth = 0;
    // A string with its hash, taken once by a quick function of its characters: a table of tens of thousands
    // of strings then hashes none of them again as it grows.
    struct HashedString
    {
        explicit HashedString(const QString &text);
        QString text;
        size_t hash = 0;
        bool operator==(const HashedString &other) const { return hash == other.hash && text == other.text; }
        friend size_t qHash(const HashedString &string, size_t seed = 0) { return string.hash ^ seed; }
    };
    QHash<HashedString, quint64> m_strings;
    QHash<HashedString, quint64> m_classes;
    // Objects with identity by type and identity; 0 while being encoded.
    QHash<std::pair<int, const void *>, quint64> m_identities;
    // Holds the values whose identity is in use, so no address is reused by another object.
    QVariantList m_keptAlive;
    QString m_error;
};
