#pragma once

#include "foundation/OrderedDict.h"
#include "foundation/PlistUid.h"
#include "foundation/Result.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

// Reads a keyed archive written by KeyedArchiver (or any archiver of that
// layout) back into values. Arrays become QVariantList, dictionaries
// OrderedDict, dates QDateTime (UTC); objects of registered classes go through
// their decode functions, which read their fields with the decode methods
// below. Every reference is checked: an unknown class, a reference out of
// range, an object that contains itself, nesting deeper than MaximumDepth or
// a field of the wrong type makes the whole unarchiving fail with an error.
// An object referred to twice decodes once, and both places get the same value.
// So that a small hostile archive of arrays that each refer twice to the next
// cannot become a value too large to walk or write back, the values of the
// result, counted as if nothing were shared, are limited too.
class KeyedUnarchiver
{
public:
    static constexpr int MaximumDepth = 64;
    // The result may count this many values, plus some for every archived object.
    static constexpr quint64 ValueAllowance = 1'000'000;
    static constexpr quint64 ValuesPerObject = 16;
    static inline const QString MutableArrayClass = QStringLiteral("NSMutableArray");
    static inline const QString MutableDictionaryClass = QStringLiteral("NSMutableDictionary");

    // From XML or binary property-list bytes. The objects of a binary one are read from its bytes one
    // at a time as they are decoded, so a large archive never stands as a tree of values as well.
    static Result<QVariant> unarchiveObject(const QByteArray &data);
    // From the archive's property list.
    static Result<QVariant> unarchiveObject(const OrderedDict &archive);

    // The fields of the object being decoded. An absent field decodes as an
    // empty value (empty QVariant, empty string, 0, false); a field of another
    // type makes the unarchiving fail.
    bool containsValueForKey(const QString &key) const;
    QVariant decodeObject(const QString &key);
    template<class T> T decodeObjectOf(const QString &key)
    {
        const QVariant value = decodeObject(key);
        if (!value.isValid())
            return T();
        if (value.metaType() != QMetaType::fromType<T>()) {
            failField(key, QMetaType::fromType<T>());
            return T();
        }
        return value.value<T>();
    }
    QString decodeString(const QString &key) { return decodeObjectOf<QString>(key); }
    // A string to be taken apart at once, not kept: unlike decodeString it may share its text with the
    // read archive, whose memory a kept string would hold on to.
    QString decodeStringToParse(const QString &key);
    // A list that may hold thousands of values (a storage's items). Decoded whole, but in a read by
    // StagedUnarchiver only its first values are decoded now and the rest later.
    QVariantList decodeLongList(const QString &key);
    QByteArray decodeData(const QString &key) { return decodeObjectOf<QByteArray>(key); }
    qint64 decodeInt(const QString &key) { return decodeObjectOf<qint64>(key); }
    bool decodeBool(const QString &key) { return decodeObjectOf<bool>(key); }
    // Also takes an integer.
    double decodeDouble(const QString &key);

    // Ends the unarchiving with this error; the first error is the one reported.
    void fail(const QString &error);
    bool failed() const { return !m_error.isEmpty(); }

private:
    friend class StagedUnarchiver;
    enum class State { NotDecoded, Decoding, Decoded };
    // An object being decoded: its index and the values counted for it so far. One opened again to
    // decode the rest of a cut list also keeps what it counted before and its state.
    struct OpenObject
    {
        qsizetype index = 0;
        quint64 values = 0;
        quint64 before = 0;
        State state = State::Decoding;
    };
    // A list cut short by a staged read: the objects open around it, outermost first (the last is
    // the one whose decode function read it), and the references of its values not decoded yet.
    struct CutList
    {
        qsizetype list = 0;
        QList<qsizetype> open;
        QVariantList rest;
    };
    // Values of a cut list that follow those decoded before, with the object that holds the list.
    struct CutValues
    {
        QVariant holder;
        QVariantList values;
    };

    // The object of the archive's object table at an index below the table's size.
    using ObjectAt = std::function<Result<QVariant>(qsizetype)>;

    KeyedUnarchiver(OrderedDict topFields, qsizetype objectCount, ObjectAt objectAt);
    // An unarchiver of the archive, its root not decoded yet.
    static Result<std::unique_ptr<KeyedUnarchiver>> prepare(const QByteArray &data);
    static Result<std::unique_ptr<KeyedUnarchiver>> prepare(const OrderedDict &archive);
    static Result<std::unique_ptr<KeyedUnarchiver>> prepareBinary(const QByteArray &data);
    // An unarchiver of an archive whose top dictionary is given, with the objects its table holds.
    static Result<std::unique_ptr<KeyedUnarchiver>> prepareRoot(
        const OrderedDict &archive, qsizetype objectCount, ObjectAt objectAt);
    Result<QVariant> decodeRoot();
    // Up to `count` further values of the first list cut short and not yet decoded whole; none when
    // every list is whole. The values count towards the holder's.
    CutValues decodeCutValues(qsizetype count);
    // The object at the index, or an empty value after a failure to read it.
    QVariant object(qsizetype index);

    QVariant decodeReference(const QVariant &reference);
    QVariant decodeArchivedObject(quint64 index, const OrderedDict &fields);
    // The name of the class entry at the index; null when it has none.
    QString classNameAt(quint64 index);
    QVariant decodeFields(const QString &className, const OrderedDict &fields, bool cut);
    // The references a field holds; absent, after failing, when it holds no array.
    std::optional<QVariantList> referencesIn(const QString &key);
    QVariantList decodeReferences(const QVariantList &references);
    // The first values of the list at the index, the rest kept as a cut list.
    QVariantList decodeHead(qsizetype list, const QVariantList &references);
    bool isCut(qsizetype list) const;
    // Opens the objects again, as they were open when a list was cut, or closes them after.
    void reopen(const QList<qsizetype> &objects);
    void closeReopened(qsizetype count);
    void failField(const QString &key, QMetaType expected);
    // Adds the values of a decoded field to the object being decoded.
    void count(quint64 values);

    OrderedDict m_topFields;
    qsizetype m_objectCount;
    ObjectAt m_objectAt;
    QList<State> m_states;
    QList<QVariant> m_decoded;
    QList<quint64> m_expanded; // the values each decoded object counts, shared parts counted again
    QList<OpenObject> m_open; // the objects being decoded, innermost last
    quint64 m_valueLimit;
    // In a staged read, the length to which decodeLongList cuts a list; negative in a whole read.
    qsizetype m_headLength = -1;
    quint64 m_listToCut = 0; // the object decodeLongList is decoding, 0 when none
    QList<CutList> m_cuts; // in the order they were cut
    const OrderedDict *m_fields = nullptr; // the fields of the object being decoded
    QString m_className; // its class
    // Class names by the index of their entry: thousands of objects share a few classes, whose entries
    // are read once.
    QHash<quint64, QString> m_classNames;
    QString m_error;
};
