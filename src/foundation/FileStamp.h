#pragma once

#include <QString>
#include <QtGlobal>

// What tells a file's content changed without reading it: its size and its
// modification time to the nanosecond. A missing file has a stamp of its own.
struct FileStamp
{
    qint64 size = -1; // -1: there is no such file
    qint64 modifiedNs = 0;

    // Asks the file system now.
    static FileStamp of(const QString &path);

    bool exists() const { return size >= 0; }
    bool operator==(const FileStamp &) const = default;
};
