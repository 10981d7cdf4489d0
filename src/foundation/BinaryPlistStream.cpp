/*
 * Writes a binary property list to a device as it goes. Each object's bytes go into a buffer,
 * handed to the device in blocks of about 64 KiB, while the object's file offset is recorded in a
 * table. reserve hands out an object's index before its bytes are written, so containers can refer
 * to objects written before or after them. Scalars and strings reserve and write at once, and
 * equal strings reuse the first index. The reference width is fixed at construction, so the caller
 * needs the object count up front, which referenceSizeFor turns into a width; finish appends the
 * offset table and the trailer, then flushes.
 */
#include "BinaryPlistStream.h"

#include "foundation/BinaryPlistMarker.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"

#include <QDateTime>
#include <QIODevice>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace BinaryPlistMarker;

// The buffer is handed to the device from this size: few calls, little memory.
constexpr qsizetype BlockSize = qsizetype(64) * 1024;

// Reals and dates are written in eight bytes: two to the third.
constexpr quint8 EightBytes = 3;

// The fewest of 1, 2, 4 or 8 bytes that hold the value.
int bytesFor(quint64 value)
{
    // 300 needs 2 bytes; 70000 needs 4.
    if (value <= 0xFF)
        return 1;
    if (value <= 0xFFFF)
        return 2;
    if (value <= 0xFFFFFFFF)
        return 4;
    return 8;
}

// The value, big-endian, in `size` bytes at `to`.
void putSized(char *to, quint64 value, int size)
{
    // Fills from the last byte back: 258 in two bytes becomes 0x01 0x02.
    for (int at = size - 1; at >= 0; --at, value >>= 8)
        to[at] = char(value & 0xFF);
}

void appendSized(QByteArray &out, quint64 value, int size)
{
    const qsizetype at = out.size();
    out.resize(at + size);
    putSized(out.data() + at, value, size);
}

int log2Of(int size)
{
    // Callers pass only 1, 2, 4 or 8; any other size maps to 3.
    return size == 1 ? 0 : size == 2 ? 1 : size == 4 ? 2 : 3;
}

void appendInteger(QByteArray &out, qint64 value)
{
    // Negative numbers are always eight bytes, read back as signed.
    const int size = value < 0 ? 8 : bytesFor(quint64(value));
    // The low bits are the power of two of the byte count: 300 takes 2 bytes, so the marker is
    // 0x11.
    out.append(char(marker(Integer, quint8(log2Of(size)))));
    appendSized(out, quint64(value), size);
}

void appendDouble(QByteArray &out, Kind kind, double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // Always eight bytes, so the low bits are 3; floats are widened to double first.
    out.append(char(marker(kind, EightBytes)));
    appendSized(out, bits, 8);
}

// The marker with the count in its low bits, or followed by the count as an integer.
void appendHeader(QByteArray &out, Kind kind, qsizetype count)
{
    // Counts up to 14 fit in the marker; from 15 an integer follows. A 20-character ASCII string
    // starts 0x5F 0x10 0x14.
    if (count < CountFollows) {
        out.append(char(marker(kind, quint8(count))));
        return;
    }
    out.append(char(marker(kind, CountFollows)));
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
    // A single character at or above 0x80 makes the whole string UTF-16, at two big-endian bytes
    // per unit.
    if (isAscii(text)) {
        appendHeader(out, AsciiString, text.size());
        // Character by character into the buffer's own room: tens of thousands of strings a write, each
        // spared a Latin-1 copy of its own.
        const qsizetype at = out.size();
        out.resize(at + text.size());
        std::transform(
            text.cbegin(), text.cend(), out.begin() + at, [](QChar c) { return char(c.unicode()); });
        return;
    }
    appendHeader(out, Utf16String, text.size());
    for (const QChar c : text)
        appendSized(out, c.unicode(), 2);
}

void appendScalar(QByteArray &out, const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        appendString(out, value.toString());
        return;
    case QMetaType::Bool:
        out.append(char(marker(Simple, value.toBool() ? True : False)));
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
    // The low bits hold the byte count minus one, the rule the reader applies.
    if (value.typeId() == qMetaTypeId<PlistUid>()) {
        const quint64 uid = value.value<PlistUid>().value;
        const int size = bytesFor(uid);
        out.append(char(marker(Uid, quint8(size - 1))));
        appendSized(out, uid, size);
        return;
    }
    // Any other type goes out as an integer via toLongLong, which gives 0 for a value that does
    // not convert.
    appendInteger(out, value.toLongLong());
}

} // namespace

BinaryPlistStream::BinaryPlistStream(QIODevice &device, int referenceSize)
    : m_device(device)
    , m_referenceSize(referenceSize)
    , m_buffer(Magic.toByteArray())
{
    // The buffer starts with the magic at file offset zero. Room beyond BlockSize allows for the
    // object that crosses the block before the next flush check.
    m_buffer.reserve(BlockSize + BlockSize / 4);
}

int BinaryPlistStream::referenceSizeFor(quint64 objectCount)
{
    // References run from 0 to count - 1, so the largest index decides: 256 objects need one byte,
    // 257 need two.
    return bytesFor(objectCount == 0 ? 0 : objectCount - 1);
}

quint64 BinaryPlistStream::reserve()
{
    // Indexes are handed out in order; startObject fills in the offset later.
    m_offsets.push_back(0);
    return m_offsets.size() - 1;
}

quint64 BinaryPlistStream::writeScalar(const QVariant &value)
{
    const quint64 index = startObject(reserve());
    appendScalar(m_buffer, value);
    return index;
}

quint64 BinaryPlistStream::writeString(const QString &text)
{
    // The second call for equal text returns the first index and writes nothing.
    const auto found = m_strings.constFind(text);
    if (found != m_strings.cend())
        return *found;
    const quint64 index = writeScalar(text);
    m_strings.insert(text, index);
    return index;
}

void BinaryPlistStream::writeCollection(quint64 index, Kind kind, std::span<const quint64> references)
{
    startObject(index);
    // For a dictionary the span holds all keys and then all values, so its count is half the span.
    const qsizetype count = qsizetype(kind == Kind::Array ? references.size() : references.size() / 2);
    appendHeader(m_buffer, kind == Kind::Array ? Array : Dictionary, count);
    appendReferences(references);
}

void BinaryPlistStream::writeDictionary(
    quint64 index, std::span<const quint64> keys, std::span<const quint64> values)
{
    Q_ASSERT(keys.size() == values.size());
    startObject(index);
    appendHeader(m_buffer, Dictionary, qsizetype(keys.size()));
    appendReferences(keys);
    appendReferences(values);
}

Result<void> BinaryPlistStream::finish(quint64 top)
{
    // The table begins right after the last object: the bytes already flushed plus those still
    // buffered.
    const quint64 tableOffset = m_flushed + quint64(m_buffer.size());
    // Every offset lies below tableOffset, so its width holds each of them.
    const int offsetSize = bytesFor(tableOffset);
    for (const quint64 offset : m_offsets) {
        appendSized(m_buffer, offset, offsetSize);
        if (m_buffer.size() >= BlockSize)
            flushBuffer();
    }
    // The trailer: six unused bytes, the two sizes, the object count, the top object, the table's offset.
    m_buffer.append(6, '\0');
    m_buffer.append(char(offsetSize));
    m_buffer.append(char(m_referenceSize));
    appendSized(m_buffer, m_offsets.size(), 8);
    appendSized(m_buffer, top, 8);
    appendSized(m_buffer, tableOffset, 8);
    flushBuffer();
    if (!m_error.isEmpty())
        return Result<void>::failure(m_error);
    return {};
}

void BinaryPlistStream::appendReferences(std::span<const quint64> references)
{
    const qsizetype at = m_buffer.size();
    // One resize for all the references, then each is filled in place.
    m_buffer.resize(at + qsizetype(references.size()) * m_referenceSize);
    char *to = m_buffer.data() + at;
    for (const quint64 reference : references) {
        putSized(to, reference, m_referenceSize);
        to += m_referenceSize;
    }
}

quint64 BinaryPlistStream::startObject(quint64 index)
{
    // m_flushed plus the buffer's size is the object's position in the file, whether or not a
    // flush has just happened.
    if (m_buffer.size() >= BlockSize)
        flushBuffer();
    m_offsets[index] = m_flushed + quint64(m_buffer.size());
    return index;
}

void BinaryPlistStream::flushBuffer()
{
    // After the first failure the device is not written again, and the error is kept for finish to
    // report.
    if (m_error.isEmpty() && m_device.write(m_buffer) != m_buffer.size())
        m_error = m_device.errorString();
    // The count still advances after an error, so later offsets keep their places in the file's
    // layout.
    m_flushed += quint64(m_buffer.size());
    m_buffer.resize(0); // keeps the block's capacity for the next one
}
