/*
 * Turns a tree of Qt values into binary property-list bytes. write first bounds the number of
 * objects, which fixes the width of every reference, and then add walks the value depth first. A
 * collection reserves its index, adds each item, and only then writes its references, so it is
 * numbered before its contents but stored after them. The first error is kept, and every add after
 * it returns 0 at once. write then gives that error instead of calling finish.
 */
#include "BinaryPlistWriter.h"

#include "foundation/OrderedDict.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"

#include <QBuffer>
#include <limits>

namespace {

// At least the number of objects the value makes (equal strings are written once, so it may make fewer).
quint64 objectCountBound(const QVariant &value)
{
    const int type = value.typeId();
    quint64 count = 1;
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList) {
        for (const QVariant &item : value.toList())
            count += objectCountBound(item);
    } else if (type == QMetaType::QVariantMap) {
        const QVariantMap map = value.toMap();
        // Each entry counts its key as one object besides its value: {"a": 1} bounds to 1 + 1 + 1
        // = 3.
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            count += 1 + objectCountBound(it.value());
    } else if (type == qMetaTypeId<OrderedDict>()) {
        for (const auto &[key, item] : value.value<OrderedDict>())
            count += 1 + objectCountBound(item);
    }
    return count;
}

} // namespace

Result<QByteArray> BinaryPlistWriter::write(const QVariant &root)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The width is chosen before anything is written and holds for every reference. The bound may
    // count too many, e.g. ten equal strings count ten, which can only make references wider.
    BinaryPlistStream stream(buffer, BinaryPlistStream::referenceSizeFor(objectCountBound(root)));
    BinaryPlistWriter writer(stream);
    const quint64 top = writer.add(root);
    // This is checked before finish, so a failed value gets no offset table or trailer, and its
    // partial bytes go away with the local buffer.
    if (!writer.m_error.isEmpty())
        return Result<QByteArray>::failure(writer.m_error);
    const Result<void> finished = stream.finish(top);
    if (!finished)
        return Result<QByteArray>::failure(finished.error());
    buffer.close();
    return bytes;
}

BinaryPlistWriter::BinaryPlistWriter(BinaryPlistStream &stream)
    : m_stream(stream)
{ }

quint64 BinaryPlistWriter::add(const QVariant &value, int depth)
{
    // After the first failure the rest of the tree is skipped; the 0 returned is never used, since
    // write reports the error instead of finishing.
    if (!m_error.isEmpty())
        return 0;
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList)
        return addCollection(BinaryPlistStream::Kind::Array, value, depth);
    if (type == QMetaType::QVariantMap || type == qMetaTypeId<OrderedDict>())
        return addCollection(BinaryPlistStream::Kind::Dictionary, value, depth);
    if (type == QMetaType::QString)
        return addString(value.toString());
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QByteArray:
        return m_stream.writeScalar(value);
    case QMetaType::ULongLong:
        // Only values up to the qint64 maximum pass: 9223372036854775807 is written, and
        // 9223372036854775808 fails.
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            fail(QStringLiteral("the integer %1 is too large for a property list").arg(value.toULongLong()));
            return 0;
        }
        return m_stream.writeScalar(value);
    case QMetaType::QDateTime: {
        // Dates follow the XML form's rules, so both forms hold the same dates.
        const Result<QVariant> date = PropertyList::normalized(value);
        if (!date) {
            fail(date.error());
            return 0;
        }
        return m_stream.writeScalar(value);
    }
    default:
        break;
    }
    // A PlistUid's type id is known only at run time, so it is tested here rather than as a case
    // label.
    if (type == qMetaTypeId<PlistUid>())
        return m_stream.writeScalar(value);
    // An invalid QVariant has no type name, so it is reported as an empty value.
    fail(QStringLiteral("a property list cannot hold a %1")
             .arg(value.isValid() ? QString::fromLatin1(value.metaType().name())
                                  : QStringLiteral("empty value")));
    return 0;
}

quint64 BinaryPlistWriter::addString(const QString &text)
{
    if (text.contains(QChar(0))) {
        fail(QStringLiteral("a property list cannot hold a NUL character"));
        return 0;
    }
    return m_stream.writeString(text);
}

quint64 BinaryPlistWriter::addCollection(BinaryPlistStream::Kind kind, const QVariant &value, int depth)
{
    // depth counts the enclosing collections. The root collection is level 1 and its child
    // collections level 2, and a collection at level MaximumDepth + 1 fails.
    if (++depth > PropertyList::MaximumDepth) {
        fail(QStringLiteral("a property list nests at most %1 levels").arg(PropertyList::MaximumDepth));
        return 0;
    }
    // The index is taken first, so a collection is numbered before what it holds.
    const quint64 index = m_stream.reserve();
    QList<quint64> references;
    if (kind == BinaryPlistStream::Kind::Array) {
        const QVariantList items = value.toList();
        references.reserve(items.size());
        for (const QVariant &item : items)
            references.append(add(item, depth));
    } else {
        // A QVariantMap is turned into an OrderedDict, so both dictionary types take one path.
        const OrderedDict dict = value.typeId() == QMetaType::QVariantMap
            ? OrderedDict::fromMap(value.toMap())
            : value.value<OrderedDict>();
        QList<quint64> values;
        // Each key is added just before its value's objects, but the references keep all keys
        // first: {a: 1, b: 2} gives [a, b, 1, 2], the keys-then-values layout writeCollection
        // takes.
        for (const auto &[key, item] : dict) {
            references.append(addString(key));
            values.append(add(item, depth));
        }
        references += values;
    }
    m_stream.writeCollection(index, kind, references);
    return index;
}

void BinaryPlistWriter::fail(const QString &error)
{
    // The first error is the one write returns; later ones are dropped.
    if (m_error.isEmpty())
        m_error = error;
}
