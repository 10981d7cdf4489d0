#include "PlistShapeCheck.h"

#include "foundation/BinaryPlistMarker.h"
#include "foundation/BinaryPlistReader.h"

#include <QList>
#include <algorithm>
#include <iterator>

namespace {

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
        : m_reader(BinaryPlistReader::open(bytes))
        , m_size(quint64(bytes.size()))
    { }

    std::optional<QString> error(int maximumDepth)
    {
        if (!m_reader)
            return QStringLiteral("the binary property list has a damaged trailer");
        m_objectCount = m_reader->objectCount();
        return walkError(maximumDepth);
    }

private:
    // A file whose objects are each referred to once expands to fewer objects
    // than it has bytes; more than this is the work of shared containers.
    quint64 expansionLimit() const { return 2 * m_size + 1024; }

    // libplist aborts the program on a dictionary key that holds a NUL character.
    bool keyHoldsNul(quint64 index)
    {
        if (m_keyChecked.at(qsizetype(index)))
            return false;
        m_keyChecked[qsizetype(index)] = true;
        // A container is no key the parser takes, and reading it before the walk has ended could loop.
        const auto references = m_reader->references(index);
        if (!references || references->isContainer)
            return false;
        const Result<QVariant> key = m_reader->value(index);
        return key && key->typeId() == QMetaType::QString && key->toString().contains(QChar(0));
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
        if (auto failed = visit(m_reader->topObject(), maximumDepth))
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
        auto found = m_reader->references(index);
        if (!found)
            return QStringLiteral("the binary property list refers outside itself");
        if (!found->isContainer) {
            m_height[qsizetype(index)] = 0;
            return std::nullopt;
        }
        for (quint64 key = 0; key < found->keyCount; ++key) {
            if (keyHoldsNul(found->objects.at(qsizetype(key))))
                return QStringLiteral("the binary property list has a dictionary key with a NUL character");
        }
        if (m_stack.size() >= maximumDepth)
            return tooDeep(maximumDepth);
        m_height[qsizetype(index)] = InProgress;
        m_stack.append({ index, std::move(found->objects) });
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

    std::optional<BinaryPlistReader> m_reader;
    quint64 m_size;
    quint64 m_objectCount = 0;
    QList<int> m_height;
    QList<quint64> m_expanded;
    QList<bool> m_keyChecked;
    QList<Frame> m_stack;
};

} // namespace

std::optional<QString> PlistShapeCheck::error(const QByteArray &bytes, int maximumDepth)
{
    if (bytes.startsWith(BinaryPlistMarker::Magic))
        return BinaryLayout(bytes).error(maximumDepth);
    return xmlError(bytes, maximumDepth);
}
