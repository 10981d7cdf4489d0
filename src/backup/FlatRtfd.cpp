#include "FlatRtfd.h"

#include "backup/RtfReader.h"

#include <QtEndian>

namespace {

// Reads words and byte runs from the front of the data; never past its end.
class Cursor
{
public:
    explicit Cursor(const QByteArray &data)
        : m_data(data)
    { }

    qint64 remaining() const { return m_data.size() - m_position; }

    std::optional<quint32> word()
    {
        if (remaining() < 4)
            return std::nullopt;
        const quint32 value = qFromLittleEndian<quint32>(m_data.constData() + m_position);
        m_position += 4;
        return value;
    }

    std::optional<QByteArray> bytes(qint64 length)
    {
        if (length > remaining())
            return std::nullopt;
        const QByteArray run = m_data.mid(m_position, length);
        m_position += length;
        return run;
    }

private:
    const QByteArray &m_data;
    qint64 m_position = 0;
};

Result<FlatRtfd> broken(const QString &why)
{
    return Result<FlatRtfd>::failure(QStringLiteral("The styled text cannot be read: %1").arg(why));
}

} // namespace

Result<FlatRtfd> FlatRtfd::read(const QByteArray &data)
{
    Cursor cursor(data);
    const std::optional<QByteArray> magic = cursor.bytes(Magic.size());
    if (magic != Magic)
        return broken(QStringLiteral("it does not start with \"rtfd\""));
    const std::optional<quint32> zero = cursor.word();
    const std::optional<quint32> version = cursor.word();
    const std::optional<quint32> count = cursor.word();
    if (!zero || !version || !count)
        return broken(QStringLiteral("its header is cut off"));
    // Each member needs at least its name length and its size.
    if (qint64(*count) * 8 > cursor.remaining())
        return broken(QStringLiteral("it claims %1 members").arg(*count));
    // Nothing is made before the bytes for it were found, so a lying count costs no memory.
    FlatRtfd flat;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> length = cursor.word();
        const std::optional<QByteArray> name = length ? cursor.bytes(*length) : std::nullopt;
        if (!name)
            return broken(QStringLiteral("a name runs past its end"));
        // Names may keep the terminating NUL of the program that wrote them.
        flat.m_members.append({ QString::fromUtf8(name->endsWith('\0') ? name->chopped(1) : *name), {} });
    }
    QList<quint32> sizes;
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<quint32> size = cursor.word();
        if (!size)
            return broken(QStringLiteral("its sizes are cut off"));
        sizes << *size;
    }
    for (quint32 i = 0; i < *count; ++i) {
        const std::optional<QByteArray> contents = cursor.bytes(sizes.at(i));
        if (!contents)
            return broken(QStringLiteral("the member %1 runs past its end").arg(flat.m_members.at(i).name));
        flat.m_members[i].contents = *contents;
    }
    return flat;
}

const FlatRtfd::Member *FlatRtfd::find(const QString &name) const
{
    const auto found = std::find_if(
        m_members.cbegin(), m_members.cend(), [&name](const Member &member) { return member.name == name; });
    return found == m_members.cend() ? nullptr : &*found;
}

QByteArray FlatRtfd::member(const QString &name) const
{
    const Member *found = find(name);
    return found ? found->contents : QByteArray();
}

Result<StyledText> FlatRtfd::styledText() const
{
    const Member *text = find(TextMember);
    if (!text)
        return Result<StyledText>::failure(QStringLiteral("The styled text has no %1").arg(TextMember));
    // The first member of a name is the one the text means, as member() answers.
    RtfReader::Pictures pictures;
    for (const Member &member : m_members) {
        if (member.name != TextMember && !pictures.contains(member.name))
            pictures.insert(member.name, member.contents);
    }
    return RtfReader::read(text->contents, pictures);
}
