/*
 * Carries out the steps declared in SafeFs with plain system calls and Qt file classes. Copies go
 * through copyItem, which picks copyFile or copyFolder and removes its partial result on failure.
 * replaceWithCopy and moveItem build on copyItem and renameItem, and replaceWithCopy names its
 * temporary and set-aside items with siblingName. Paths are compared after resolvedPath resolves
 * their links, so two spellings of one folder count as the same. Every file and folder created
 * here gets owner-only permissions when it is created.
 */
#include "SafeFs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>
#include <cstdio>

namespace {

// Read size for each pass of copyFile's loop: 256 KiB, so a large file is never held in memory
// whole.
constexpr qint64 ChunkSize = qint64(256) * 1024;

// The path with links resolved; for a path that does not exist yet, its
// nearest existing folder resolved and the rest appended.
QString resolvedPath(const QString &path)
{
    // Walks up until something exists, and a dangling link counts as existing, gathering the
    // skipped names in rest. For /home/u/new/a.txt, where only /home/u exists and links to
    // /data/u, rest becomes /new/a.txt and the result is /data/u/new/a.txt.
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    QString rest;
    while (!info.exists() && !info.isSymLink()) {
        const QString parent = info.path();
        // At the root a path is its own parent; nothing on the way exists, so the path comes back
        // unresolved.
        if (parent == info.filePath())
            return QDir::cleanPath(info.filePath() + rest);
        rest = QLatin1Char('/') + info.fileName() + rest;
        info = QFileInfo(parent);
    }
    return QDir::cleanPath(info.canonicalFilePath() + rest);
}

bool liesInside(const QString &inner, const QString &outer)
{
    // The added slash keeps a sibling with a longer name apart: /a/bc does not lie inside /a/b,
    // while /a/b/c does.
    return inner.startsWith(outer.endsWith(QLatin1Char('/')) ? outer : outer + QLatin1Char('/'));
}

bool itemExists(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo::exists follows links, so without the isSymLink test a link whose target is gone
    // would count as a free path.
    return info.exists() || info.isSymLink();
}

QString failure(const QString &what, const QString &path, const QString &reason)
{
    return SafeFs::failureText(what, path, reason);
}

// Renames a file or a folder; the error names the system's reason.
Result<void> renameItem(const QString &from, const QString &to)
{
    // errno is read right after the call, before any other call can change it.
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0)
        return {};
    return Result<void>::failure(
        failure(QStringLiteral("Could not move into place"), to, qt_error_string(errno)));
}

} // namespace

bool SafeFs::isSameOrNested(const QString &first, const QString &second)
{
    const QString a = resolvedPath(first);
    const QString b = resolvedPath(second);
    // Either order counts: /a and /a/b give true whichever is first.
    return a == b || liesInside(a, b) || liesInside(b, a);
}

Result<void> SafeFs::replaceWithCopy(const QString &source, const QString &target)
{
    // The copy is finished under a hidden name before the target is touched, so a failed copy
    // leaves the target as it was.
    const QString temporary = siblingName(target, QStringLiteral("partial"));
    if (auto copied = copyItem(source, temporary); !copied)
        return copied;
    // The earlier item steps aside rather than being removed, so that it can
    // come back when the new copy cannot take its place.
    const QString earlier = itemExists(target) ? siblingName(target, QStringLiteral("earlier")) : QString();
    if (!earlier.isEmpty()) {
        if (auto moved = renameItem(target, earlier); !moved) {
            removeItem(temporary);
            return moved;
        }
    }
    // When the swap fails, the earlier item is renamed back without checking that step, and the
    // swap's own error is returned.
    if (auto swapped = renameItem(temporary, target); !swapped) {
        if (!earlier.isEmpty())
            (void)renameItem(earlier, target);
        removeItem(temporary);
        return swapped;
    }
    // The earlier item is deleted only once the new one is in place; the outcome of that deletion
    // does not change the result.
    if (!earlier.isEmpty())
        removeItem(earlier);
    return {};
}

Result<void> SafeFs::moveItem(const QString &source, const QString &destination)
{
    if (itemExists(destination))
        return Result<void>::failure(failure(
            QStringLiteral("Could not move into place"), destination, QStringLiteral("It exists already")));
    if (::rename(QFile::encodeName(source).constData(), QFile::encodeName(destination).constData()) == 0)
        return {};
    // EXDEV means the paths lie on different file systems, where rename cannot work; any other
    // error is reported as it is.
    if (errno != EXDEV)
        return Result<void>::failure(
            failure(QStringLiteral("Could not move into place"), destination, qt_error_string(errno)));
    if (auto copied = copyItem(source, destination); !copied)
        return copied;
    removeItem(source);
    return {};
}

Result<void> SafeFs::copyItem(const QString &source, const QString &destination)
{
    const QFileInfo info(source);
    if (!info.exists())
        return Result<void>::failure(
            failure(QStringLiteral("Could not copy"), source, QStringLiteral("No such file or folder")));
    auto copied = info.isDir() ? copyFolder(source, destination) : copyFile(source, destination);
    // Removing the destination here keeps no half-written copy, and it relies on nothing having
    // been at the destination before.
    if (!copied)
        removeItem(destination);
    return copied;
}

bool SafeFs::removeItem(const QString &path)
{
    const QFileInfo info(path);
    // A link to a folder also reports isDir; the isSymLink test sends it to QFile::remove, which
    // deletes the link itself.
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    // A path with nothing at it counts as removed, so removing twice is no failure.
    return !itemExists(path) || QFile::remove(path);
}

Result<void> SafeFs::makeFolders(const QString &root, const QString &relative)
{
    QString path = root;
    // Empty parts are skipped, so a//b/ makes a and then a/b; folders that already exist keep
    // their permissions.
    for (const QString &component : relative.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        path = QDir(path).filePath(component);
        if (!QFileInfo(path).isDir() && !QDir().mkdir(path, PrivateFolder))
            return Result<void>::failure(
                failure(QStringLiteral("Could not create"), path, qt_error_string(errno)));
    }
    return {};
}

QString SafeFs::failureText(const QString &what, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 “%2”: %3").arg(what, path, reason);
}

Result<void> SafeFs::copyFile(const QString &source, const QString &destination)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return Result<void>::failure(failure(QStringLiteral("Could not read"), source, in.errorString()));
    QFile out(destination);
    // NewOnly refuses an existing file, so nothing is overwritten, and the file has owner-only
    // permissions from the start.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFile))
        return Result<void>::failure(
            failure(QStringLiteral("Could not create"), destination, out.errorString()));
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(ChunkSize);
        // A read error shows as an empty chunk; the error state tells it apart from an empty read.
        if (chunk.isEmpty() && in.error() != QFile::NoError)
            return Result<void>::failure(failure(QStringLiteral("Could not read"), source, in.errorString()));
        if (out.write(chunk) != chunk.size())
            return Result<void>::failure(
                failure(QStringLiteral("Could not write"), destination, out.errorString()));
    }
    // Buffered data is written out here so that a failed write is reported; the file closes when
    // out goes out of scope.
    if (!out.flush())
        return Result<void>::failure(
            failure(QStringLiteral("Could not write"), destination, out.errorString()));
    return {};
}

Result<void> SafeFs::copyFolder(const QString &source, const QString &destination)
{
    // mkdir fails when the destination exists, so a copy never merges into an existing folder.
    if (!QDir().mkdir(destination, PrivateFolder))
        return Result<void>::failure(
            failure(QStringLiteral("Could not create"), destination, qt_error_string(errno)));
    // DirsLast copies each folder's files before it descends into the subfolders.
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name | QDir::DirsLast);
    for (const QFileInfo &entry : entries) {
        if (entry.isSymLink() || !(entry.isFile() || entry.isDir()))
            continue; // links could lead out of the folder; pipes and sockets hold no data
        const QString to = QDir(destination).filePath(entry.fileName());
        // Recursion follows the depth of the folder; because links are skipped, it cannot loop
        // through one.
        auto copied = entry.isDir() ? copyFolder(entry.filePath(), to) : copyFile(entry.filePath(), to);
        if (!copied)
            return copied;
    }
    return {};
}

QString SafeFs::siblingName(const QString &target, const QString &purpose)
{
    const QFileInfo info(target);
    QString name;
    do {
        // A hidden name in the target's folder with eight zero-padded hex digits: for /d/lib.db
        // and partial, /d/.lib.db.partial-0a1b2c3d.
        name = info.dir().filePath(QStringLiteral(".%1.%2-%3")
                                       .arg(info.fileName(), purpose)
                                       .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0')));
    } while (itemExists(name));
    return name;
}
