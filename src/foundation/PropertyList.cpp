/*
 * Converts between Qt values and libplist node trees in both directions. toNode walks a QVariant
 * into nodes for XML output and for normalized, and fromNode walks a parsed tree back into
 * QVariants. Reading goes through fromData, which checks the size and shape of the bytes before
 * libplist parses them; readFile handles the file cases in front of it. Every tree is held by a
 * Node, so it is freed on each return path, and a child passes to its parent with release() once
 * it has been appended. Binary output is left to BinaryPlistWriter; libplist only writes XML here.
 */
#include "PropertyList.h"

#include "foundation/BinaryPlistWriter.h"
#include "foundation/Logging.h"
#include "foundation/OrderedDict.h"
#include "foundation/PlistShapeCheck.h"
#include "foundation/PlistUid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimeZone>
#include <cmath>
#include <limits>
#include <memory>
#include <plist/plist.h>

namespace {

// plist_free frees a whole tree, so a Node that owns the root frees its children too. A child
// handed to a parent must first be released from its own Node.
struct PlistFree
{
    void operator()(plist_t node) const { plist_free(node); }
};
using Node = std::unique_ptr<void, PlistFree>;

// Property-list dates count seconds from the start of 2001, UTC.
const qint64 ReferenceDateMSecs
    = QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();

// The key of the one-entry dictionary by which XML spells a UID.
const char *const XmlUidKey = "CF$UID";

// An empty QVariant has no meta type to name, so the error text says so in words instead.
QString typeName(const QVariant &value)
{
    return value.isValid() ? QString::fromLatin1(value.metaType().name()) : QStringLiteral("empty value");
}

// A property list cannot hold a NUL character. Text should never bring one
// this far; when it does, only the NUL is lost, never the file.
QByteArray utf8WithoutNul(const QString &text)
{
    // In the common case, with no NUL, the text converts without being copied first.
    if (!text.contains(QChar(0)))
        return text.toUtf8();
    qCWarning(lcFoundation) << "Dropped NUL characters from a string written to a property list";
    return QString(text).remove(QChar(0)).toUtf8();
}

Result<Node> toNode(const QVariant &value, int depth);

Result<Node> arrayNode(const QVariantList &list, int depth)
{
    Node array(plist_new_array());
    for (const QVariant &item : list) {
        auto child = toNode(item, depth);
        // The first child that fails passes its failure up, and the partly built array is freed by
        // its Node.
        if (!child)
            return child;
        // release() hands the child to the array, which from then on frees it with itself.
        plist_array_append_item(array.get(), std::move(child).value().release());
    }
    return array;
}

// Serves both QVariantMap, through asKeyValueRange, and OrderedDict, whose iterators each yield a
// key and a value. Entries go in the order the container iterates them, so an OrderedDict keeps
// its key order.
template<class Entries> Result<Node> dictNode(const Entries &entries, int depth)
{
    Node dict(plist_new_dict());
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const auto &[key, value] = *it;
        const QByteArray utf8 = utf8WithoutNul(key);
        auto child = toNode(value, depth);
        if (!child)
            return child;
        plist_dict_set_item(dict.get(), utf8.constData(), std::move(child).value().release());
    }
    return dict;
}

Result<Node> dateNode(const QDateTime &date)
{
    if (!date.isValid())
        return Result<Node>::failure(QStringLiteral("a property list cannot hold an invalid date"));
    // Whole seconds only: that is all XML keeps, and libplist misplaces the
    // fraction of a date before 2001.
    const qint64 msecs = date.toMSecsSinceEpoch() - ReferenceDateMSecs;
    // Rounds toward the earlier second, so a date before 2001 is never moved later. For example,
    // -1500 ms gives -((1500 + 999) / 1000) = -2 seconds, while 1500 ms gives 1.
    const qint64 seconds = msecs >= 0 ? msecs / 1000 : -((-msecs + 999) / 1000);
    // libplist takes the seconds as int32_t, which reaches about 68 years either side of 2001;
    // anything outside that is refused.
    if (seconds < std::numeric_limits<int32_t>::min() || seconds > std::numeric_limits<int32_t>::max())
        return Result<Node>::failure(
            QStringLiteral("the date %1 is out of range").arg(date.toString(Qt::ISODate)));
    return Node(plist_new_date(int32_t(seconds), 0));
}

Result<Node> toNode(const QVariant &value, int depth)
{
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList || type == QMetaType::QVariantMap
        || type == qMetaTypeId<OrderedDict>()) {
        // depth counts containers from the root. The root array or dictionary is level 1, so 256
        // nested levels pass and a 257th fails.
        if (++depth > PropertyList::MaximumDepth)
            return Result<Node>::failure(
                QStringLiteral("a property list nests at most %1 levels").arg(PropertyList::MaximumDepth));
        if (type == QMetaType::QVariantMap) {
            const QVariantMap map = value.toMap();
            return dictNode(map.asKeyValueRange(), depth);
        }
        if (type == qMetaTypeId<OrderedDict>())
            return dictNode(*static_cast<const OrderedDict *>(value.constData()), depth);
        // A QStringList also arrives here, because toList turns it into a list of string variants.
        return arrayNode(value.toList(), depth);
    }
    switch (type) {
    case QMetaType::QString:
        return Node(plist_new_string(utf8WithoutNul(value.toString()).constData()));
    case QMetaType::Bool:
        return Node(plist_new_bool(value.toBool()));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
        // libplist keeps every integer as 64 bits and writes it signed.
        return Node(plist_new_uint(quint64(value.toLongLong())));
    case QMetaType::ULongLong:
        // fromNode casts to qint64, so a quint64 above the largest qint64 would read back
        // negative; such a value is refused instead.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return Result<Node>::failure(
                QStringLiteral("the integer %1 is too large for a property list").arg(value.toULongLong()));
        return Node(plist_new_uint(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float:
        return Node(plist_new_real(value.toDouble()));
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        return Node(plist_new_data(data.constData(), quint64(data.size())));
    }
    case QMetaType::QDateTime:
        return dateNode(value.toDateTime());
    default:
        break;
    }
    // The id of a custom type is found at run time, so it is compared here rather than used as a
    // case label in the switch.
    if (type == qMetaTypeId<PlistUid>())
        return Node(plist_new_uid(value.value<PlistUid>().value));
    return Result<Node>::failure(QStringLiteral("a property list cannot hold a %1").arg(typeName(value)));
}

QVariant fromNode(plist_t node);

QVariant arrayValue(plist_t node)
{
    QVariantList list;
    list.reserve(plist_array_get_size(node));
    plist_array_iter iter = nullptr;
    plist_array_new_iter(node, &iter);
    plist_t item = nullptr;
    for (plist_array_next_item(node, iter, &item); item; plist_array_next_item(node, iter, &item))
        list.append(fromNode(item));
    free(iter);
    return list;
}

QVariant dictValue(plist_t node)
{
    // XML writes a UID as a dictionary with exactly one integer entry under CF$UID, so that shape
    // reads back as a PlistUid. Any dictionary of that one shape does, whatever the file meant by
    // it.
    if (plist_dict_get_size(node) == 1) {
        plist_t uid = plist_dict_get_item(node, XmlUidKey);
        if (uid && plist_get_node_type(uid) == PLIST_UINT) {
            uint64_t value = 0;
            plist_get_uint_val(uid, &value);
            return QVariant::fromValue(PlistUid { value });
        }
    }
    OrderedDict dict;
    plist_dict_iter iter = nullptr;
    plist_dict_new_iter(node, &iter);
    for (;;) {
        char *key = nullptr;
        plist_t item = nullptr;
        plist_dict_next_item(node, iter, &key, &item);
        // A null item marks the end. The key is freed on this path as well as in the loop.
        if (!item) {
            free(key);
            break;
        }
        dict.insert(QString::fromUtf8(key), fromNode(item));
        free(key);
    }
    free(iter);
    return QVariant::fromValue(dict);
}

QVariant fromNode(plist_t node)
{
    switch (plist_get_node_type(node)) {
    case PLIST_BOOLEAN: {
        uint8_t value = 0;
        plist_get_bool_val(node, &value);
        return bool(value);
    }
    case PLIST_UINT: {
        uint64_t value = 0;
        plist_get_uint_val(node, &value);
        // The cast reads the 64 bits as signed, so a negative number written by toNode comes back
        // negative: -1 is stored as 2^64 - 1 and read back as -1.
        return qint64(value);
    }
    case PLIST_REAL: {
        double value = 0;
        plist_get_real_val(node, &value);
        return value;
    }
    case PLIST_STRING: {
        uint64_t length = 0;
        const char *text = plist_get_string_ptr(node, &length);
        return QString::fromUtf8(text, qsizetype(length));
    }
    case PLIST_DATA: {
        uint64_t length = 0;
        const char *data = plist_get_data_ptr(node, &length);
        return QByteArray(data, qsizetype(length));
    }
    case PLIST_DATE: {
        int32_t seconds = 0;
        int32_t micros = 0;
        plist_get_date_val(node, &seconds, &micros);
        // Adds whole milliseconds from the microsecond part. toNode always writes 0 there, but a
        // parsed file may carry a fraction.
        return QDateTime::fromMSecsSinceEpoch(
            ReferenceDateMSecs + qint64(seconds) * 1000 + micros / 1000, QTimeZone::utc());
    }
    case PLIST_UID: {
        uint64_t value = 0;
        plist_get_uid_val(node, &value);
        return QVariant::fromValue(PlistUid { value });
    }
    case PLIST_ARRAY:
        return arrayValue(node);
    case PLIST_DICT:
        return dictValue(node);
    default:
        return {};
    }
}

PropertyList::ReadResult unreadable(const QString &error)
{
    return { PropertyList::Status::Unreadable, {}, error };
}

} // namespace

QDateTime PropertyList::referenceDate()
{
    // UTC as a time spec, not as a time zone: dates made from it then carry no time zone data of
    // their own on the heap, and a clip history holds thousands of them.
    return QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
}

PropertyList::ReadResult PropertyList::fromData(const QByteArray &bytes)
{
    // An empty buffer counts as Unreadable, not Missing, because Missing is kept for absent files.
    if (bytes.isEmpty())
        return unreadable(QStringLiteral("it is empty"));
    // plist_from_memory takes a uint32_t length, so a larger buffer would be cut short by the cast
    // below.
    if (quint64(bytes.size()) > std::numeric_limits<uint32_t>::max())
        return unreadable(QStringLiteral("it is too large"));
    // Must run before plist_from_memory, so that a file it refuses never reaches the parser.
    if (auto error = PlistShapeCheck::error(bytes, MaximumDepth))
        return unreadable(*error);
    plist_t root = nullptr;
    plist_from_memory(bytes.constData(), uint32_t(bytes.size()), &root);
    if (!root)
        return unreadable(QStringLiteral("it is not a valid XML or binary property list"));
    // Owns the tree only while fromNode copies it into Qt values; the tree is freed on return.
    Node owner(root);
    return { Status::Ok, fromNode(root), {} };
}

PropertyList::ReadResult PropertyList::readFile(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {};
    if (info.isDir())
        return unreadable(QStringLiteral("it is a folder"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    return fromData(file.readAll());
}

Result<QByteArray> PropertyList::toXml(const QVariant &value)
{
    auto root = toNode(value, 0);
    if (!root)
        return Result<QByteArray>::failure(root.error());
    char *xml = nullptr;
    uint32_t length = 0;
    // libplist allocates the text. It is copied into the QByteArray and then freed with libplist's
    // own function.
    plist_to_xml(root->get(), &xml, &length);
    QByteArray bytes(xml, qsizetype(length));
    plist_to_xml_free(xml);
    return bytes;
}

Result<QByteArray> PropertyList::toBinary(const QVariant &value)
{
    return BinaryPlistWriter::write(value);
}

Result<void> PropertyList::writeFile(const QString &path, const QVariant &value)
{
    auto bytes = toXml(value);
    if (!bytes)
        return Result<void>::failure(bytes.error());
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return Result<void>::failure(QStringLiteral("cannot create the folder %1").arg(folder));
    QSaveFile file(path);
    // Any failed step skips the commit, so the old file stays as it was, and errorString tells
    // which step failed.
    if (!file.open(QIODevice::WriteOnly) || file.write(*bytes) != bytes->size() || !file.commit())
        return Result<void>::failure(file.errorString());
    return {};
}

Result<QVariant> PropertyList::normalized(const QVariant &value)
{
    // Text that UTF-8 holds as it is comes back unchanged: a write of the clip history's archive asks for
    // tens of thousands of strings, which the way through libplist would copy twice each.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        // A NUL would be dropped and a lone surrogate would not survive the UTF-8 conversion, so
        // only text with neither can skip the round trip.
        if (!text.contains(QChar(0)) && text.isValidUtf16())
            return value;
    }
    // Everything else takes the round trip through a libplist tree, so it comes back as a read
    // would give it: an int as qint64, a QVariantMap as an OrderedDict, and a date to the whole
    // second.
    auto node = toNode(value, 0);
    if (!node)
        return Result<QVariant>::failure(node.error());
    return fromNode(node->get());
}

QString PropertyList::moveAside(const QString &path, const QString &reason)
{
    // The stamp is local time to the second. The loop below adds -2, -3 and so on when a file of
    // that name already exists, as when two moves fall in the same second.
    const QString stamped
        = path + QLatin1Char('.') + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = stamped;
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = stamped + QLatin1Char('-') + QString::number(n);
    // On failure nothing was renamed, and the empty return tells the caller the file is still at
    // path.
    if (!QFile::rename(path, target)) {
        qCCritical(lcFoundation).noquote()
            << QStringLiteral("Cannot move the unreadable property list %1 aside (%2)").arg(path, reason);
        return {};
    }
    qCWarning(lcFoundation).noquote()
        << QStringLiteral("Moved the unreadable property list %1 to %2 (%3)").arg(path, target, reason);
    return target;
}
