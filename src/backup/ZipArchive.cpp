/*
 * Writes and extracts zip archives through libzip. zipFolderContents first walks the folder with
 * collectEntries into a sorted list of pending entries. It then adds them to an archive that
 * libzip writes on zip_close, or writes the empty-archive record itself when there is nothing to
 * add. extractTo opens an archive and has checkEntries test every entry name with refusalFor
 * before anything is written. Only then does it create the target folder and fill it through
 * extractEntries and extractFile, removing the folder again on any failure.
 */
#include "ZipArchive.h"

#include "backup/SafeFs.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <memory>
#include <sys/stat.h>
#include <zip.h>

namespace {

// Buffer size for each zip_fread in extractFile.
constexpr qint64 ChunkSize = qint64(256) * 1024;

// One entry to write: a file, or a folder that holds nothing.
struct PendingEntry
{
    // The path inside the archive, with '/' separators and a trailing '/' for a folder; path is
    // where the item lies on disk.
    QString name;
    QString path;
    bool isFolder = false;
};

struct ZipDiscard
{
    // zip_discard drops the archive without writing it, so an early return writes nothing to the
    // path.
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using ZipHandle = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose
{
    void operator()(zip_file_t *file) const { zip_fclose(file); }
};

QString openErrorText(int code)
{
    // zip_open reports failure as a bare code; wrapping it in a zip_error_t gives its text.
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

Result<ZipHandle> openArchive(const QString &zipPath, int flags)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), flags, &code);
    if (!archive)
        return Result<ZipHandle>::failure(
            SafeFs::failureText(QStringLiteral("Could not open the archive"), zipPath, openErrorText(code)));
    return ZipHandle(archive);
}

// Files first, then folders, each by name, so archives come out the same each time.
Result<void> collectEntries(const QString &folder, const QString &prefix, QList<PendingEntry> &entries)
{
    const QFileInfoList children = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::DirsLast);
    for (const QFileInfo &child : children) {
        // Links are neither archived nor followed.
        if (child.isSymLink())
            continue;
        const QString name = prefix + child.fileName();
        if (child.isDir()) {
            const qsizetype before = entries.size();
            if (auto collected = collectEntries(child.filePath(), name + QLatin1Char('/'), entries);
                !collected)
                return collected;
            // A folder gets an entry of its own only when nothing below it did. An empty a/b gives
            // a/b/, while a/c.txt alone stands for a, whose folder is made on extraction from the
            // file's path.
            if (entries.size() == before)
                entries.append({ name + QLatin1Char('/'), child.filePath(), true });
        } else if (child.isFile()) {
            // libzip reads the files only when the archive is closed; a file
            // that cannot be read is named now, while it is known which one.
            QFile file(child.filePath());
            // Only readability is tested; the file closes again at the end of this scope.
            if (!file.open(QIODevice::ReadOnly))
                return Result<void>::failure(SafeFs::failureText(
                    QStringLiteral("Could not read"), child.filePath(), file.errorString()));
            entries.append({ name, child.filePath(), false });
        }
    }
    return {};
}

Result<void> addEntry(zip_t *archive, const PendingEntry &entry)
{
    const QByteArray name = entry.name.toUtf8();
    if (entry.isFolder) {
        if (zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8) >= 0)
            return {};
    } else if (zip_source_t *source
        = zip_source_file(archive, QFile::encodeName(entry.path).constData(), 0, -1)) {
        // The source covers the whole file (start 0, length -1). Once zip_file_add succeeds, the
        // archive owns the source.
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8);
        if (index >= 0 && zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 0) == 0)
            return {};
        // Only when adding failed is the source still this code's to free; after a failed
        // compression setting it is freed with the archive.
        if (index < 0)
            zip_source_free(source);
    }
    return Result<void>::failure(SafeFs::failureText(
        QStringLiteral("Could not add"), entry.path, QString::fromUtf8(zip_strerror(archive))));
}

// libzip writes no file for an archive without entries; this is the
// end-of-central-directory record that makes one.
Result<void> writeEmptyArchive(const QString &zipPath)
{
    // The signature followed by zeros up to EmptyArchiveSize: no entries, and an empty central
    // directory at offset zero.
    QByteArray record("PK\x05\x06", 4);
    record.append(ZipArchive::EmptyArchiveSize - record.size(), '\0');
    // QSaveFile writes beside the path and renames on commit, so a failed write leaves no partial
    // archive.
    QSaveFile file(zipPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size() || !file.commit())
        return Result<void>::failure(
            SafeFs::failureText(QStringLiteral("Could not write"), zipPath, file.errorString()));
    return {};
}

bool isSymbolicLink(zip_t *archive, zip_uint64_t index)
{
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0)
        return false;
    // Unix archivers keep st_mode in the upper 16 bits of the external attributes. Entries from
    // other systems, or entries whose attributes cannot be read, count as no link.
    return system == ZIP_OPSYS_UNIX && ((attributes >> 16) & S_IFMT) == S_IFLNK;
}

QString entryName(zip_t *archive, zip_uint64_t index)
{
    // ZIP_FL_ENC_GUESS has libzip convert names in other encodings to UTF-8; a missing name
    // becomes empty, which refusalFor refuses.
    const char *name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
    return name ? QString::fromUtf8(name) : QString();
}

Result<void> checkEntries(zip_t *archive, const QString &zipPath)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Every entry is checked before the target folder is created, so a refused archive leaves
    // nothing on disk.
    for (zip_int64_t index = 0; index < count; ++index) {
        const QString name = entryName(archive, zip_uint64_t(index));
        const QString refusal = ZipArchive::refusalFor(name, isSymbolicLink(archive, zip_uint64_t(index)));
        if (!refusal.isEmpty())
            return Result<void>::failure(
                QStringLiteral("The archive “%1” was not extracted: its entry “%2” %3.")
                    .arg(zipPath, name, refusal));
    }
    return {};
}

Result<void> extractFile(zip_t *archive, zip_uint64_t index, const QString &path)
{
    // unique_ptr closes the entry on every return path.
    std::unique_ptr<zip_file_t, ZipFileClose> in(zip_fopen_index(archive, index, 0));
    if (!in)
        return Result<void>::failure(SafeFs::failureText(
            QStringLiteral("Could not extract"), path, QString::fromUtf8(zip_strerror(archive))));
    QFile out(path);
    // NewOnly makes a second entry with a name already written fail instead of overwriting the
    // first, which ends the whole extraction.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, SafeFs::PrivateFile))
        return Result<void>::failure(
            SafeFs::failureText(QStringLiteral("Could not create"), path, out.errorString()));
    QByteArray buffer(ChunkSize, Qt::Uninitialized);
    zip_int64_t read = 0;
    // zip_fread gives the number of bytes read, 0 at the end and a negative value on error, which
    // is tested after the loop.
    while ((read = zip_fread(in.get(), buffer.data(), zip_uint64_t(buffer.size()))) > 0) {
        if (out.write(buffer.constData(), read) != read)
            return Result<void>::failure(
                SafeFs::failureText(QStringLiteral("Could not write"), path, out.errorString()));
    }
    if (read < 0)
        return Result<void>::failure(SafeFs::failureText(
            QStringLiteral("Could not extract"), path, QString::fromUtf8(zip_file_strerror(in.get()))));
    if (!out.flush())
        return Result<void>::failure(
            SafeFs::failureText(QStringLiteral("Could not write"), path, out.errorString()));
    return {};
}

Result<void> extractEntries(zip_t *archive, const QString &folder)
{
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index) {
        const QString name = entryName(archive, zip_uint64_t(index));
        const bool isFolder = name.endsWith(QLatin1Char('/'));
        // For a/b/c.txt the parent is a/b. A folder entry such as a/b/ is passed whole, and
        // makeFolders skips its empty last part.
        const QString parent = isFolder ? name : name.section(QLatin1Char('/'), 0, -2);
        if (auto made = SafeFs::makeFolders(folder, parent); !made)
            return made;
        if (isFolder)
            continue;
        // refusalFor has already excluded absolute names, backslashes, drive letters and .. parts,
        // so the joined path stays below the folder.
        if (auto written = extractFile(archive, zip_uint64_t(index), QDir(folder).filePath(name)); !written)
            return written;
    }
    return {};
}

} // namespace

Result<void> ZipArchive::zipFolderContents(const QString &folder, const QString &zipPath)
{
    if (!QFileInfo(folder).isDir())
        return Result<void>::failure(
            SafeFs::failureText(QStringLiteral("Could not zip"), folder, QStringLiteral("No such folder")));
    QList<PendingEntry> entries;
    if (auto collected = collectEntries(folder, QString(), entries); !collected)
        return collected;
    // A folder that is empty, or holds only links, pipes or sockets, yields no entries and gets
    // the hand-written empty archive.
    auto written = entries.isEmpty() ? writeEmptyArchive(zipPath) : [&]() -> Result<void> {
        // ZIP_TRUNCATE starts from an empty archive even when a file already lies at the path.
        auto archive = openArchive(zipPath, ZIP_CREATE | ZIP_TRUNCATE);
        if (!archive)
            return Result<void>::failure(archive.error());
        for (const PendingEntry &entry : entries) {
            if (auto added = addEntry(archive->get(), entry); !added)
                return added;
        }
        // zip_close writes a temporary file and renames it over the path.
        if (zip_close(archive->get()) != 0)
            return Result<void>::failure(SafeFs::failureText(
                QStringLiteral("Could not write"), zipPath, QString::fromUtf8(zip_strerror(archive->get()))));
        // zip_close freed the archive: the handle lets go of it without discarding it.
        static_cast<void>(archive.value().release());
        return {};
    }();
    // Owner-only permissions are set after writing, whichever of the two ways wrote the file.
    if (written)
        QFile::setPermissions(zipPath, SafeFs::PrivateFile);
    return written;
}

Result<void> ZipArchive::extractTo(const QString &zipPath, const QString &folder)
{
    const QFileInfo target(folder);
    // A dangling link at the path counts as taken too.
    if (target.exists() || target.isSymLink())
        return Result<void>::failure(SafeFs::failureText(
            QStringLiteral("Could not extract into"), folder, QStringLiteral("It already exists")));
    // ZIP_CHECKCONS has libzip run extra consistency checks on the archive as it opens.
    auto archive = openArchive(zipPath, ZIP_RDONLY | ZIP_CHECKCONS);
    if (!archive)
        return Result<void>::failure(archive.error());
    if (auto checked = checkEntries(archive->get(), zipPath); !checked)
        return checked;
    // mkdir makes only the last folder, so the parent must already exist.
    if (!QDir().mkdir(folder, SafeFs::PrivateFolder))
        return Result<void>::failure(
            SafeFs::failureText(QStringLiteral("Could not create"), folder, qt_error_string(errno)));
    auto extracted = extractEntries(archive->get(), folder);
    // The folder was created by this call, so removing it whole loses nothing that was there
    // before.
    if (!extracted)
        SafeFs::removeItem(folder);
    return extracted;
}

QString ZipArchive::refusalFor(const QString &entryName, bool isSymbolicLink)
{
    // The tests run in order and the first match names the refusal; an empty result means the
    // entry is accepted.
    static const QRegularExpression driveLetter(QStringLiteral("^[A-Za-z]:"));
    if (isSymbolicLink)
        return QStringLiteral("is a symbolic link");
    if (entryName.isEmpty())
        return QStringLiteral("has no name");
    if (entryName.startsWith(QLatin1Char('/')))
        return QStringLiteral("has an absolute path");
    if (entryName.contains(QLatin1Char('\\')))
        return QStringLiteral("holds a backslash");
    if (driveLetter.match(entryName).hasMatch())
        return QStringLiteral("names a drive");
    // Names are compared part by part, so a..b passes while a/../b and ../x are refused.
    if (entryName.split(QLatin1Char('/')).contains(QStringLiteral("..")))
        return QStringLiteral("leaves the folder");
    return {};
}
