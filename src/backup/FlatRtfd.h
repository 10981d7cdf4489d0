#pragma once

#include "foundation/Result.h"
#include "foundation/StyledText.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A flattened RTFD: the files of a rich-text folder (the text "TXT.rtf" and
// the pictures it names) packed into one block of bytes, as other programs
// keep styled text inside their property lists. Every number is an unsigned
// 32-bit little-endian word:
//
//   "rtfd", a zero word, the version, the member count N,
//   N names, each its length in bytes followed by its UTF-8 bytes,
//   N sizes,
//   the N contents, one after the other.
//
// The bytes come from files a user imports, so every count and length is
// checked against what is really there before anything is taken from it.
class FlatRtfd
{
public:
    static inline const QByteArray Magic = QByteArrayLiteral("rtfd");
    static inline const QString TextMember = QStringLiteral("TXT.rtf");

    struct Member
    {
        QString name;
        QByteArray contents;
    };

    // The members, or why the bytes are no flattened RTFD (too short, another
    // magic, a count or a length that points past the end).
    static Result<FlatRtfd> read(const QByteArray &data);

    const QList<Member> &members() const { return m_members; }
    // The contents of the first member of that name; null when there is none.
    QByteArray member(const QString &name) const;
    // The text of "TXT.rtf", with the pictures it names taken from the other members.
    Result<StyledText> styledText() const;

private:
    const Member *find(const QString &name) const;

    QList<Member> m_members;
};
