#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Property lists: read XML or binary through libplist, write XML through
// libplist or binary through our own BinaryPlistWriter.
//
// Values map to Qt types both ways: string QString, integer qint64, real
// double, boolean bool, date QDateTime (UTC, to the second, as XML holds it),
// data QByteArray, array QVariantList, dictionary OrderedDict (key order kept)
// and the UID of keyed archives PlistUid. Writing also takes int, uint,
// quint64 up to the largest qint64, float, QStringList and QVariantMap.
namespace PropertyList {

// The start of 2001, UTC, from which property lists and archives count dates.
QDateTime referenceDate();

// Deeper nesting of arrays and dictionaries is refused when reading and writing.
constexpr int MaximumDepth = 256;

enum class Status {
    Missing, // there is no such file
    Ok, // read, value holds the root
    Unreadable, // there is something, but not a property list; error says why
};

struct ReadResult
{
    Status status = Status::Missing;
    QVariant value;
    QString error;

    bool ok() const { return status == Status::Ok; }
};

ReadResult fromData(const QByteArray &bytes);
ReadResult readFile(const QString &path);

Result<QByteArray> toXml(const QVariant &value);
Result<QByteArray> toBinary(const QVariant &value);
// Replaces the file in one step: a failed write leaves the old file as it was.
// Creates the folder when needed.
Result<void> writeFile(const QString &path, const QVariant &value);

// The value as it will read back from the file (qint64 for every integer,
// OrderedDict for every dictionary, dates to the second), or why a property
// list cannot hold it.
Result<QVariant> normalized(const QVariant &value);

// Renames an unreadable file to its name plus a time stamp in the same
// folder and logs it, so nothing writes over it. Returns the new path, or an
// empty string when the file could not be moved.
QString moveAside(const QString &path, const QString &reason);

} // namespace PropertyList
