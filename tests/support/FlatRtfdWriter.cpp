/*
 * Builds flattened RTFD bytes: the tag "rtfd", a zero word, the version and the member count. Then
 * come each name preceded by its length, then all the sizes, then all the contents. Every number
 * is a 32-bit little-endian word.
 */
#include "FlatRtfdWriter.h"

#include <QtEndian>

namespace {

void appendWord(QByteArray &bytes, quint32 word)
{
    char little[4];
    qToLittleEndian(word, little);
    bytes.append(little, 4);
}

} // namespace

namespace FlatRtfdWriter {

QByteArray write(const Members &members, quint32 version)
{
    QByteArray bytes("rtfd");
    appendWord(bytes, 0);
    appendWord(bytes, version);
    // For one member "TXT.rtf" of 5 bytes, the header is 16 bytes, the name adds 4+7, the size 4
    // and the contents 5, for 36 bytes in all.
    appendWord(bytes, quint32(members.size()));
    for (const auto &member : members) {
        const QByteArray name = member.first.toUtf8();
        appendWord(bytes, quint32(name.size()));
        bytes.append(name);
    }
    for (const auto &member : members)
        appendWord(bytes, quint32(member.second.size()));
    for (const auto &member : members)
        bytes.append(member.second);
    return bytes;
}

QByteArray withText(const QByteArray &rtf)
{
    return write({ { QStringLiteral("TXT.rtf"), rtf } });
}

} // namespace FlatRtfdWriter
