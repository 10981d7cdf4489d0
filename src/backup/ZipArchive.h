#pragma once

#include "foundation/Result.h"

#include <QString>

// Zip archives of whole folders, written through libzip with deflate at
// zlib's default level. An archive is written under a temporary name and
// renamed into place, so a half-written archive never exists.
class ZipArchive
{
public:
    // Size of an archive without entries: only its end-of-central-directory record.
    static constexpr int EmptyArchiveSize = 22;

    // Writes a new archive at the path from the folder's contents: one entry
    // per file, named by its path relative to the folder with "/" between
    // components, and one entry ending in "/" per folder that holds nothing.
    // Within a folder files come before folders, each sorted by name.
    // Symbolic links are skipped. An empty folder gives a valid empty archive.
    // Fails, naming the file, when a file cannot be read; no archive is then
    // written and an earlier one at the path stays as it was.
    static Result<void> zipFolderContents(const QString &folder, const QString &zipPath);

    // Writes the archive's entries into a folder that must not exist yet. The
    // whole archive is refused, and nothing written, when an entry names an
    // absolute path, a ".." component, a backslash, a drive letter or a
    // symbolic link, or would otherwise land outside the folder. On failure the
    // folder is removed again.
    static Result<void> extractTo(const QString &zipPath, const QString &folder);

    // Why an entry name may not be extracted, or an empty text when it may.
    static QString refusalFor(const QString &entryName, bool isSymbolicLink);
};
