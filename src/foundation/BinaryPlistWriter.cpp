#include "BinaryPlistWriter.h"

#include "foundation/OrderedDict.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"

#include <QDateTime>
#include <QtEndian>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

const QByteArray Magic("bplist00");

// Object markers: the high four bits say the kind, the low four a size.
enum Marker : quint8 {
    False = 0x08,
    True = 0x09,
    Integer = 0x10,
    Real = 0x23,
    Date = 0x33,
    Data = 0x40,
    AsciiString = 0x50,
    Utf16String = 0x60,
    Uid = 0x80,
    Array = 0xA0,
    Dictionary = 0xD0,
};

// The fewest of 1, 2, 4 or 8 bytes that hold the value.
int bytesFor(quint64 value)
{
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

// The value, big-endian, in `size` bytes.
void appendSized(QByteArray &out, quint64 value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        out.append(char((value >> shift) & 0xFF));
}

int log2Of(int size)
{
    return size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
}

void appendInteger(QByteArray &out, qint64 value)
{
    // Negative numbers are always eight bytes, read back as signed.
    const int size = value < 0 ? 8 : bytesFor(quint64(value));
    out.append(char(Integer | log2Of(size)));
    appendSized(out, quint64(value), size);
}

void appendDouble(QByteArray &out, quint8 marker, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.append(char(marker));
    appendSized(out, bits, 8);
}

// The marker with the count in its low bits, or followed by the count as an integer.
void appendHeader(QByteArray &out, quint8 marker, qsizetype count)
{
    if (count < 15) {
        out.append(char(marker | count));
        return;
    }
    out.append(char(marker | 0x0F));
    appendInteger(out, count);
}

bool isAscii(const QString &text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

void appendString(QByteArray &out, const QString &text)
{
    if (isAscii(text)) {
        appendHeader(out, AsciiString, text.size());
        out.append(text.toLatin1());
        return;
    }
    appendHeader(out, Utf16String, text.size());
    for (const QChar c : text)
        appendSized(out, c.unicode(), 2);
}

} // namespace

Result<QByteArray> BinaryPlistWriter::write(const QVariant &root)
{
    BinaryPlistWriter writer;
    writer.add(root, 0);
    if (!writer.m_error.isEmpty())
        return Result<QByteArray>::failure(writer.m_error);
    return writer.serialized();
}

quint64 BinaryPlistWriter::add(const QVariant &value, int depth)
{
    if (!m_error.isEmpty())
        return 0;
    const int type = value.typeId();
    if (type == QMetaType::QVariantList || type == QMetaType::QStringList)
        return addCollection(Kind::Array, value, depth);
    if (type == QMetaType::QVariantMap || type == qMetaTypeId<OrderedDict>())
        return addCollection(Kind::Dictionary, value, depth);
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
        return append({ Kind::Scalar, value, {} });
    case QMetaType::ULongLong:
        if (value.toULongLong() > quint64(std::numeric_limits<qint64>::max())) {
            fail(QStringLiteral("the integer %1 is too large for a property list").arg(value.toULongLong()));
            return 0;
        }
        return append({ Kind::Scalar, value, {} });
    case QMetaType::QDateTime: {
        // Dates follow the XML form's rules, so both forms hold the same dates.
        const Result<QVariant> date = PropertyList::normalized(value);
        if (!date) {
            fail(date.error());
            return 0;
        }
        return append({ Kind::Scalar, value, {} });
    }
    default:
        break;
    }
    if (type == qMetaTypeId<PlistUid>())
        return append({ Kind::Scalar, value, {} });
    fail(QStringLiteral("a property list cannot hold a %1")
             .arg(value.isValid() ? QString::fromLatin1(value.metaType().name())
                                  : QStringLiteral("empty value")));
    return 0;
}

quint64 BinaryPlistWriter::addString(const QString &text)
{
    const auto found = m_strings.constFind(text);
    if (found != m_strings.cend())
        return *found;
    if (text.contains(QChar(0))) {
        fail(QStringLiteral("a property list cannot hold a NUL character"));
        return 0;
    }
    const quint64 index = append({ Kind::Scalar, text, {} });
    m_strings.insert(text, index);
    return index;
}

quint64 BinaryPlistWriter::addCollection(Kind kind, const QVariant &value, int depth)
{
    if (++depth > PropertyList::MaximumDepth) {
        fail(QStringLiteral("a property list nests at most %1 levels").arg(PropertyList::MaximumDepth));
        return 0;
    }
    // The slot is taken first, so a collection comes before what it holds.
    const quint64 index = append({ kind, {}, {} });
    QList<quint64> references;
    if (kind == Kind::Array) {
        const QVariantList items = value.toList();
        references.reserve(items.size());
        for (const QVariant &item : items)
            references.append(add(item, depth));
    } else {
        const OrderedDict dict = value.typeId() == QMetaType::QVariantMap
            ? OrderedDict::fromMap(value.toMap())
            : value.value<OrderedDict>();
        QList<quint64> values;
        for (const auto &[key, item] : dict) {
            references.append(addString(key));
            values.append(add(item, depth));
        }
        references += values;
    }
    m_objects[index].references = std::move(references);
    return index;
}

quint64 BinaryPlistWriter::append(Object object)
{
    m_objects.push_back(std::move(object));
    return m_objects.size() - 1;
}

void BinaryPlistWriter::fail(const QString &error)
{
    if (m_error.isEmpty())
        m_error = error;
}

QByteArray BinaryPlistWriter::serialized() const
{
    const int referenceSize = bytesFor(m_objects.size() - 1);
    QByteArray out = Magic;
    std::vector<quint64> offsets;
    offsets.reserve(m_objects.size());
    for (const Object &object : m_objects) {
        offsets.push_back(quint64(out.size()));
        writeObject(out, object, referenceSize);
    }
    const quint64 tableOffset = quint64(out.size());
    const int offsetSize = bytesFor(tableOffset);
    for (const quint64 offset : offsets)
        appendSized(out, offset, offsetSize);
    // The trailer: six unused bytes, the two sizes, the object count, the top object, the table's offset.
    out.append(6, '\0');
    out.append(char(offsetSize));
    out.append(char(referenceSize));
    appendSized(out, m_objects.size(), 8);
    appendSized(out, 0, 8);
    appendSized(out, tableOffset, 8);
    return out;
}

void BinaryPlistWriter::writeObject(QByteArray &out, const Object &object, int referenceSize) const
{
    if (object.kind == Kind::Scalar) {
        writeScalar(out, object.value);
        return;
    }
    const qsizetype count
        = object.kind == Kind::Array ? object.references.size() : object.references.size() / 2;
    appendHeader(out, object.kind == Kind::Array ? Array : Dictionary, count);
    for (const quint64 reference : object.references)
        appendSized(out, reference, referenceSize);
}

void BinaryPlistWriter::writeScalar(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        appendString(out, value.toString());
        return;
    case QMetaType::Bool:
        out.append(char(value.toBool() ? True : False));
        return;
    case QMetaType::Double:
    case QMetaType::Float:
        appendDouble(out, Real, value.toDouble());
        return;
    case QMetaType::QByteArray: {
        const QByteArray data = value.toByteArray();
        appendHeader(out, Data, data.size());
        out.append(data);
        return;
    }
    case QMetaType::QDateTime:
        // Whole seconds, as the XML form keeps them.
        appendDouble(
            out, Date, std::floor(double(PropertyList::referenceDate().msecsTo(value.toDateTime())) / 1000));
        return;
    default:
        break;
    }
    if (value.typeId() == qMetaTypeId<PlistUid>()) {
        const quint64 uid = value.value<PlistUid>().value;
        const int size = bytesFor(uid);
        out.append(char(Uid | (size - 1)));
        appendSized(out, uid, size);
        return;
    }
    appendInteger(out, value.toLongLong());
}
