#include "PlistShapeCheck.h"

#include <QList>
#include <algorithm>
#include <iterator>

namespace {

const QByteArray BinaryMagic("bplist00");

QString tooDeep(int maximumDepth)
{
    return QStringLiteral("the property list nests deeper than %1 levels").arg(maximumDepth);
}

// ---- XML: count open and closed <array> and <dict> tags.

bool startsAt(QByteArrayView bytes, qsizetype pos, QByteArrayView text)
{
    return pos <= bytes.size() && bytes.sliced(pos).startsWith(text);
}

bool isContainerTagAt(QByteArrayView bytes, qsizetype pos)
{
    for (QByteArrayView name : { QByteArrayView("array"), QByteArrayView("dict") }) {
        if (!startsAt(bytes, pos, name))
            continue;
        const qsizetype after = pos + name.size();
        const char next = after < bytes.size() ? bytes.at(after) : '>';
        if (next == '>' || next == '/' || next == ' ' || next == '\t' || next == '\n' || next == '\r')
            return true;
    }
    return false;
}

std::optional<QString> xmlError(QByteArrayView bytes, int maximumDepth)
{
    // Markup that may hold tag-like text which the parser does not take for tags.
    static const std::pair<QByteArrayView, QByteArrayView> skipped[] { { "<!--", "-->" },
        { "<![CDATA[", "]]>" }, { "<?", ">" }, { "<!", ">" } };
    int depth = 0;
    qsizetype pos = 0;
    while ((pos = bytes.indexOf('<', pos)) >= 0) {
        const char next = pos + 1 < bytes.size() ? bytes.at(pos + 1) : '\0';
        if (next == '!' || next == '?') {
            const auto &[open, close] = *std::find_if(std::begin(skipped), std::end(skipped),
                [&](const auto &markup) { return startsAt(bytes, pos, markup.first); });
            const qsizetype end = bytes.indexOf(close, pos + open.size());
            if (end < 0)
                return std::nullopt; // unterminated: the parser rejects it
            pos = end + close.size();
            continue;
        }
        const qsizetype end = bytes.indexOf('>', pos);
        if (end < 0)
            return std::nullopt;
        const bool closing = next == '/';
        if (isContainerTagAt(bytes, pos + (closing ? 2 : 1))) {
            if (closing)
                depth = std::max(0, depth - 1);
            else if (bytes.at(end - 1) != '/' && ++depth > maximumDepth)
                return tooDeep(maximumDepth);
        }
        pos = end + 1;
    }
    return std::nullopt;
}

// ---- Binary: follow the references of arrays, sets and dictionaries.

class BinaryLayout
{
public:
    explicit BinaryLayout(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uchar *>(bytes.constData()))
        , m_size(quint64(bytes.size()))
    { }

    std::optional<QString> error(int maximumDepth)
    {
        if (!readTrailer())
            return QStringLiteral("the binary property list has a damaged trailer");
        return walkError(maximumDepth);
    }

private:
    static constexpr quint64 TrailerSize = 32;
    // A file whose objects are each referred to once expands to fewer objects
    // than it has bytes; more than this is the work of shared containers.
    quint64 expansionLimit() const { return 2 * m_size + 1024; }

    quint64 readNumber(quint64 pos, int width) const
    {
        quint64 value = 0;
        for (int i = 0; i < width; ++i)
            value = (value << 8) | m_data[pos + i];
        return value;
    }

    bool readTrailer()
    {
        if (m_size < quint64(BinaryMagic.size()) + TrailerSize)
            return false;
        const quint64 trailer = m_size - TrailerSize;
        m_offsetWidth = m_data[trailer + 6];
        m_refWidth = m_data[trailer + 7];
        m_objectCount = readNumber(trailer + 8, 8);
        m_top = readNumber(trailer + 16, 8);
        m_offsetTable = readNumber(trailer + 24, 8);
        return m_offsetWidth >= 1 && m_offsetWidth <= 8 && m_refWidth >= 1 && m_refWidth <= 8
            && m_objectCount > 0 && m_top < m_objectCount && m_offsetTable >= quint64(BinaryMagic.size())
            && m_offsetTable <= trailer && m_objectCount <= (trailer - m_offsetTable) / m_offsetWidth;
    }

    struct Object
    {
        bool isContainer = false;
        QList<quint64> children;
        quint64 keyCount = 0; // a dictionary's children are its keys, then its values
    };

    // The type of an object, how many elements (characters, references) it
    // has, and where they start; nullopt when the object lies outside the file.
    struct Header
    {
        int type = 0;
        quint64 count = 0;
        quint64 start = 0;
    };
    std::optional<Header> header(quint64 index) const
    {
        const quint64 offset = readNumber(m_offsetTable + index * m_offsetWidth, m_offsetWidth);
        if (offset >= m_offsetTable)
            return std::nullopt;
        const uchar marker = m_data[offset];
        Header result { marker >> 4, quint64(marker & 0x0F), offset + 1 };
        const bool sized = (result.type >= 0x4 && result.type <= 0x6) || result.type >= 0xA;
        if (result.count == 0x0F && sized) {
            const quint64 pos = result.start;
            if (pos >= m_offsetTable || (m_data[pos] & 0xF0) != 0x10 || (m_data[pos] & 0x0F) > 3)
                return std::nullopt;
            const int width = 1 << (m_data[pos] & 0x0F);
            if (pos + 1 + width > m_offsetTable)
                return std::nullopt;
            result.count = readNumber(pos + 1, width);
            result.start = pos + 1 + width;
        }
        return result;
    }

    // libplist aborts the program on a dictionary key that holds a NUL character.
    bool keyHoldsNul(quint64 index)
    {
        if (m_keyChecked.at(qsizetype(index)))
            return false;
        m_keyChecked[qsizetype(index)] = true;
        const auto found = header(index);
        if (!found || (found->type != 0x5 && found->type != 0x6))
            return false;
        const int width = found->type == 0x6 ? 2 : 1;
        if (found->count > (m_offsetTable - found->start) / width)
            return false; // lies outside the objects: the parser rejects it
        for (quint64 i = 0; i < found->count; ++i) {
            if (readNumber(found->start + i * width, width) == 0)
                return true;
        }
        return false;
    }

    // An object with the objects it refers to; nullopt when they lie outside the file.
    std::optional<Object> object(quint64 index) const
    {
        const auto found = header(index);
        if (!found)
            return std::nullopt;
        const int type = found->type;
        if (type != 0xA && type != 0xC && type != 0xD)
            return Object();
        const quint64 count = found->count;
        const quint64 pos = found->start;
        const quint64 refs = type == 0xD ? 2 * count : count;
        if (count > m_offsetTable || refs > (m_offsetTable - pos) / m_refWidth)
            return std::nullopt;
        Object result { true, {}, type == 0xD ? count : 0 };
        result.children.reserve(qsizetype(refs));
        for (quint64 i = 0; i < refs; ++i) {
            const quint64 child = readNumber(pos + i * m_refWidth, m_refWidth);
            if (child >= m_objectCount)
                return std::nullopt;
            result.children.append(child);
        }
        return result;
    }

    enum : int { Unvisited = -2, InProgress = -1 };

    struct Frame
    {
        quint64 index;
        QList<quint64> children;
        qsizetype next = 0;
        int tallest = 0; // the greatest height among the children walked so far
        quint64 expanded = 1; // the objects it expands to, counting the children walked so far
    };

    // Walks the object graph from the top without recursion. Every finished
    // container remembers its height (itself and the containers below it) and
    // how many objects it expands to, so a shared one is walked only once.
    std::optional<QString> walkError(int maximumDepth)
    {
        m_height = QList<int>(qsizetype(m_objectCount), Unvisited);
        m_expanded = QList<quint64>(qsizetype(m_objectCount), 1);
        m_keyChecked = QList<bool>(qsizetype(m_objectCount), false);
        if (auto failed = visit(m_top, maximumDepth))
            return failed;
        while (!m_stack.isEmpty()) {
            Frame &frame = m_stack.last();
            if (frame.next == frame.children.size()) {
                const quint64 index = frame.index;
                m_height[qsizetype(index)] = frame.tallest + 1;
                m_expanded[qsizetype(index)] = frame.expanded;
                m_stack.removeLast();
                if (!m_stack.isEmpty()) {
                    if (auto failed = addToTop(index, maximumDepth))
                        return failed;
                }
                continue;
            }
            const quint64 child = frame.children.at(frame.next++);
            if (m_height.at(qsizetype(child)) == Unvisited) {
                if (auto failed = visit(child, maximumDepth))
                    return failed;
                if (m_height.at(qsizetype(child)) == InProgress)
                    continue; // a container just pushed: walk it first
            }
            if (auto failed = addToTop(child, maximumDepth))
                return failed;
        }
        return std::nullopt;
    }

    // Pushes a container, or notes a scalar's height of zero.
    std::optional<QString> visit(quint64 index, int maximumDepth)
    {
        auto found = object(index);
        if (!found)
            return QStringLiteral("the binary property list refers outside itself");
        if (!found->isContainer) {
            m_height[qsizetype(index)] = 0;
            return std::nullopt;
        }
        for (quint64 key = 0; key < found->keyCount; ++key) {
            if (keyHoldsNul(found->children.at(qsizetype(key))))
                return QStringLiteral("the binary property list has a dictionary key with a NUL character");
        }
        if (m_stack.size() >= maximumDepth)
            return tooDeep(maximumDepth);
        m_height[qsizetype(index)] = InProgress;
        m_stack.append({ index, std::move(found->children) });
        return std::nullopt;
    }

    // Counts a finished child into the container on top of the stack.
    std::optional<QString> addToTop(quint64 child, int maximumDepth)
    {
        const int height = m_height.at(qsizetype(child));
        if (height == InProgress)
            return QStringLiteral("the binary property list contains itself");
        if (m_stack.size() + height > maximumDepth)
            return tooDeep(maximumDepth);
        Frame &top = m_stack.last();
        top.tallest = std::max(top.tallest, height);
        top.expanded += m_expanded.at(qsizetype(child));
        if (top.expanded > expansionLimit())
            return QStringLiteral("the binary property list expands to too many objects");
        return std::nullopt;
    }

    const uchar *m_data;
    quint64 m_size;
    int m_offsetWidth = 0;
    int m_refWidth = 0;
    quint64 m_objectCount = 0;
    quint64 m_top = 0;
    quint64 m_offsetTable = 0;
    QList<int> m_height;
    QList<quint64> m_expanded;
    QList<bool> m_keyChecked;
    QList<Frame> m_stack;
};

} // namespace

std::optional<QString> PlistShapeCheck::error(const QByteArray &bytes, int maximumDepth)
{
    if (bytes.startsWith(BinaryMagic))
        return BinaryLayout(bytes).error(maximumDepth);
    return xmlError(bytes, maximumDepth);
}
