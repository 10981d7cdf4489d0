/*
 * Reads a binary property list in place from its bytes: open checks the magic and the trailer,
 * which give the offset table's position, the widths of offsets and references, the object count
 * and the top object. Each object is found through its offset table entry, and header decodes its
 * marker byte, including a count that follows as an integer. value descends through containers
 * with a depth count, turning scalars into Qt values and dictionaries into ordered dictionaries,
 * or into a UID. Object contents must end before the offset table, which fits checks before any
 * bytes are read.
 */
#include "BinaryPlistReader.h"

#include "foundation/BinaryPlistMarker.h"
#include "foundation/OrderedDict.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using namespace BinaryPlistMarker;

// The last 32 bytes: six unused, the offset and reference widths, then three eight-byte numbers
// (object count, top object, offset table position).
constexpr quint64 TrailerSize = 32;
// The one key of a dictionary that stands for a UID, as XML property lists write UIDs.
const QString UidKey = QStringLiteral("CF$UID");

// Kinds whose low four bits are a count that may move into a following integer: data, the two
// string kinds, and every kind from Array upward, unnamed ones included.
bool isSized(int type)
{
    return (type >= Data && type <= Utf16String) || type >= Array;
}

// Reinterprets the number readNumber assembled as a four-byte float or an eight-byte double;
// scalar lets only those two widths through.
double asDouble(quint64 bits, int width)
{
    if (width == 4) {
        const auto narrow = quint32(bits);
        float value = 0;
        std::memcpy(&value, &narrow, sizeof value);
        return value;
    }
    double value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Seconds from 2001 as a date, cut to whole seconds and microseconds as the XML reader gets them, so
// that both forms of a file read alike.
QDateTime dateOf(double seconds)
{
    // A damaged file may hold any bits: a date past what whole seconds in 32 bits reach is held at
    // the nearest end, and one that is not a number is the reference date itself.
    if (std::isnan(seconds))
        seconds = 0;
    // Clamping before the cast keeps qint32(seconds) defined: 1e12 becomes 2147483647 seconds.
    seconds = std::clamp(
        seconds, double(std::numeric_limits<qint32>::min()), double(std::numeric_limits<qint32>::max()));
    const auto whole = qint32(seconds);
    // The fraction as positive microseconds: 10.5 gives whole 10 and micros 500000, so 10000 + 500
    // ms are added to the reference date.
    const auto micros = qint32(std::fabs((seconds - double(qint64(seconds))) * 1e6));
    return QDateTime::fromMSecsSinceEpoch(
        PropertyList::referenceDate().toMSecsSinceEpoch() + qint64(whole) * 1000 + micros / 1000, Qt::UTC);
}

// Every decoding failure goes through this, so all messages share one prefix.
Result<QVariant> damaged(const QString &what)
{
    return Result<QVariant>::failure(QStringLiteral("the binary property list %1").arg(what));
}

} // namespace

// m_data views m_bytes, and every read below goes through it.
BinaryPlistReader::BinaryPlistReader(const QByteArray &bytes)
    : m_bytes(bytes)
    , m_data(reinterpret_cast<const uchar *>(m_bytes.constData()))
{ }

std::optional<BinaryPlistReader> BinaryPlistReader::open(const QByteArray &bytes)
{
    BinaryPlistReader reader(bytes);
    // A wrong magic or a damaged trailer gives no reader at all, not an error message.
    if (!bytes.startsWith(Magic) || !reader.readTrailer())
        return std::nullopt;
    return reader;
}

bool BinaryPlistReader::readTrailer()
{
    const auto size = quint64(m_bytes.size());
    // A file smaller than the magic plus the trailer cannot hold both; checking first keeps the
    // trailer reads below inside the bytes.
    if (size < quint64(Magic.size()) + TrailerSize)
        return false;
    const quint64 trailer = size - TrailerSize;
    m_offsetWidth = m_data[trailer + 6];
    m_refWidth = m_data[trailer + 7];
    m_objectCount = readNumber(trailer + 8, 8);
    m_top = readNumber(trailer + 16, 8);
    m_offsetTable = readNumber(trailer + 24, 8);
    // Once this holds, header can read any entry of the offset table without further bounds
    // checks. The division keeps count times width from overflowing: 10 objects with 2-byte
    // offsets need 20 bytes between the table and the trailer.
    return m_offsetWidth >= 1 && m_offsetWidth <= 8 && m_refWidth >= 1 && m_refWidth <= 8 && m_objectCount > 0
        && m_top < m_objectCount && m_offsetTable >= quint64(Magic.size()) && m_offsetTable <= trailer
        && m_objectCount <= (trailer - m_offsetTable) / quint64(m_offsetWidth);
}

// Big-endian with no bounds check: for width 2 and bytes 0x01 0x02 the value is 258. Callers prove
// the range first, through fits or the trailer checks.
quint64 BinaryPlistReader::readNumber(quint64 pos, int width) const
{
    quint64 value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | m_data[pos + quint64(i)];
    return value;
}

// Dividing rather than computing start + count * width keeps a huge count from wrapping; object
// data ends where the offset table begins.
bool BinaryPlistReader::fits(quint64 start, quint64 count, quint64 width) const
{
    return start <= m_offsetTable && count <= (m_offsetTable - start) / width;
}

std::optional<BinaryPlistReader::Header> BinaryPlistReader::header(quint64 index) const
{
    if (index >= m_objectCount)
        return std::nullopt;
    // The table entry lies inside the bytes by readTrailer's check; the offset it holds does not,
    // hence the test below.
    const quint64 offset = readNumber(m_offsetTable + index * quint64(m_offsetWidth), m_offsetWidth);
    if (offset >= m_offsetTable)
        return std::nullopt;
    const uchar first = m_data[offset];
    Header result { kindOf(first), lowBitsOf(first), offset + 1 };
    // Example: marker 0x5F, then 0x10 0x20, is an ASCII string of 32 characters that starts after
    // those two bytes; the integer's low bits must be at most 3, so it is 1, 2, 4 or 8 bytes.
    if (result.count == CountFollows && isSized(result.type)) {
        const quint64 pos = result.start;
        if (pos >= m_offsetTable || kindOf(m_data[pos]) != Integer || lowBitsOf(m_data[pos]) > 3)
            return std::nullopt;
        const int width = 1 << lowBitsOf(m_data[pos]);
        if (!fits(pos + 1, quint64(width), 1))
            return std::nullopt;
        result.count = readNumber(pos + 1, width);
        result.start = pos + 1 + quint64(width);
    }
    return result;
}

std::optional<BinaryPlistReader::References> BinaryPlistReader::references(quint64 index) const
{
    const std::optional<Header> found = header(index);
    if (!found)
        return std::nullopt;
    const int type = found->type;
    // A scalar has no references: an empty result with isContainer false, unlike nullopt, which
    // means damage.
    if (type != Array && type != Set && type != Dictionary)
        return References();
    // A dictionary's count is its pairs, so it has twice as many references, keys first.
    const quint64 count = type == Dictionary ? 2 * found->count : found->count;
    // The first test bounds count by the file's size, so doubling it cannot wrap before fits is
    // asked.
    if (found->count > m_offsetTable || !fits(found->start, count, quint64(m_refWidth)))
        return std::nullopt;
    References result { true, type == Dictionary, type == Dictionary ? found->count : 0, {} };
    result.objects.reserve(qsizetype(count));
    for (quint64 i = 0; i < count; ++i) {
        const quint64 object = readNumber(found->start + i * quint64(m_refWidth), m_refWidth);
        // Each reference must name an object in the table; the object itself is checked only when
        // it is read.
        if (object >= m_objectCount)
            return std::nullopt;
        result.objects.append(object);
    }
    return result;
}

Result<QVariant> BinaryPlistReader::value(quint64 index) const
{
    return valueAt(index, 0);
}

Result<QVariant> BinaryPlistReader::valueAt(quint64 index, int depth) const
{
    const std::optional<Header> found = header(index);
    if (!found)
        return damaged(QStringLiteral("refers outside itself"));
    // Sets go through container too and come back as plain lists.
    if (found->type == Array || found->type == Set || found->type == Dictionary)
        return container(index, depth);
    return scalar(*found);
}

Result<QVariant> BinaryPlistReader::scalar(const Header &header) const
{
    // For scalars the header's count is the marker's low four bits.
    const quint64 low = header.count;
    switch (header.type) {
    case Simple:
        // Simple values other than null, false and true fall through to the damage report.
        if (low == False || low == True)
            return QVariant(low == True);
        if (low == Null)
            return QVariant();
        break;
    case Integer: {
        // Sixteen bytes hold a number beyond 64 bits; its low 64 are kept.
        const quint64 width = 1ULL << low;
        // Low bits up to 4 give 1 to 16 bytes. Low bits of 4 give width 16 and skip 8, so only the
        // last eight bytes are read. An eight-byte value with its top bit set turns negative
        // through the qint64 cast.
        if (low > 4 || !fits(header.start, width, 1))
            break;
        const quint64 skipped = width > 8 ? width - 8 : 0;
        return QVariant(qint64(readNumber(header.start + skipped, int(width - skipped))));
    }
    case Real:
    case Date: {
        const int width = 1 << low;
        // Reals may be four or eight bytes, dates only eight; any other width is damage.
        if ((width != 4 && width != 8) || (header.type == Date && width != 8)
            || !fits(header.start, quint64(width), 1))
            break;
        const double number = asDouble(readNumber(header.start, width), width);
        return header.type == Date ? QVariant(dateOf(number)) : QVariant(number);
    }
    case Data:
        if (!fits(header.start, header.count, 1))
            break;
        return QVariant(QByteArray(m_bytes.constData() + header.start, qsizetype(header.count)));
    case AsciiString:
    case Utf16String:
        return text(header);
    case Uid:
        // A UID's low bits hold its byte count minus one, up to eight bytes: marker 0x81 is
        // followed by a two-byte UID.
        if (low >= 8 || !fits(header.start, low + 1, 1))
            break;
        return QVariant::fromValue(PlistUid { readNumber(header.start, int(low + 1)) });
    default:
        break;
    }
    return damaged(QStringLiteral("holds an object of unknown kind or beyond its end"));
}

Result<QVariant> BinaryPlistReader::text(const Header &header) const
{
    // The count is in characters: one byte each for ASCII, two for UTF-16.
    const quint64 width = header.type == Utf16String ? 2 : 1;
    if (!fits(header.start, header.count, width))
        return damaged(QStringLiteral("holds a string beyond its end"));
    const char *start = m_bytes.constData() + header.start;
    if (width == 1)
        return QVariant(QString::fromUtf8(start, qsizetype(header.count)));
    QString result(qsizetype(header.count), Qt::Uninitialized);
    for (quint64 i = 0; i < header.count; ++i)
        result[qsizetype(i)] = QChar(char16_t(readNumber(header.start + 2 * i, 2)));
    return QVariant(result);
}

Result<QVariant> BinaryPlistReader::container(quint64 index, int depth) const
{
    // The depth limit bounds the recursion through valueAt for nested containers.
    if (depth >= PropertyList::MaximumDepth)
        return damaged(QStringLiteral("nests deeper than %1 levels").arg(PropertyList::MaximumDepth));
    const std::optional<References> found = references(index);
    if (!found)
        return damaged(QStringLiteral("refers outside itself"));
    QVariantList items;
    items.reserve(found->objects.size());
    // Every referenced object, keys included, is read in full before the dictionary is built; the
    // first failure ends the whole read.
    for (const quint64 object : found->objects) {
        Result<QVariant> item = valueAt(object, depth + 1);
        if (!item)
            return item;
        items.append(std::move(item).value());
    }
    if (!found->isDictionary)
        return QVariant(items);
    OrderedDict dictionary;
    const auto keys = qsizetype(found->keyCount);
    for (qsizetype i = 0; i < keys; ++i) {
        // Keys are the first keyCount items and values the rest, so the value of key i is at keys
        // + i.
        if (items.at(i).typeId() != QMetaType::QString)
            return damaged(QStringLiteral("has a dictionary key that is no string"));
        dictionary.insert(items.at(i).toString(), items.at(keys + i));
    }
    // Only a dictionary with a single key qualifies. Mapping the UID key to 5 reads as UID 5,
    // while a negative number or a non-integer leaves it an ordinary dictionary.
    const QVariant uid = keys == 1 ? dictionary.value(UidKey) : QVariant();
    if (uid.typeId() == QMetaType::LongLong && uid.toLongLong() >= 0)
        return QVariant::fromValue(PlistUid { quint64(uid.toLongLong()) });
    return QVariant::fromValue(dictionary);
}
