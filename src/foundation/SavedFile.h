#pragma once

#include <QByteArray>
#include <QString>

// Writes a whole file so that a reader, or a kill of the program half-way,
// finds either the old contents or the new, without making the caller wait
// for the disk: the bytes go into a new file beside the old one, which is
// renamed over it at once, and a worker thread (QThreadPool::globalInstance())
// flushes it to the disk. A busy disk can hold a flush for a tenth of a
// second and more, which the main thread must not spend.
namespace SavedFile {
// False, with the old file untouched, when the bytes cannot be written.
// An existing file's permissions are kept.
bool write(const QString &path, const QByteArray &bytes);
} // namespace SavedFile
