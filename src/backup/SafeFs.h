#pragma once

#include "foundation/Result.h"

#include <QFile>
#include <QString>

// File-system steps that never leave a half-written item behind. Copies are
// private to the user (files 0600, folders 0700), since they hold the user's
// data. Symbolic links below a copied folder are neither copied nor followed.
class SafeFs
{
public:
    static constexpr QFile::Permissions PrivateFile = QFile::ReadOwner | QFile::WriteOwner;
    static constexpr QFile::Permissions PrivateFolder = PrivateFile | QFile::ExeOwner;

    // Whether the two paths name the same item or one lies inside the other,
    // after symbolic links are resolved. Paths that do not exist yet are
    // compared by their nearest existing folder.
    static bool isSameOrNested(const QString &first, const QString &second);

    // Puts a copy of the source (a file or a folder with its contents) at the
    // target. The copy is made under a temporary name beside the target and
    // then swapped in, so on failure the earlier item at the target stays as it
    // was and no temporary item remains.
    static Result<void> replaceWithCopy(const QString &source, const QString &target);

    // Copies the source to a path where nothing exists yet; on failure removes
    // what it wrote.
    static Result<void> copyItem(const QString &source, const QString &destination);

    // Moves the source to a path where nothing exists yet: a rename, or a copy and a removal of the
    // source when the two lie on different file systems.
    static Result<void> moveItem(const QString &source, const QString &destination);

    // Removes a file, a symbolic link (not what it points to) or a folder with its contents.
    static bool removeItem(const QString &path);

    // Makes the folders of the relative path below the root, each private to the user.
    static Result<void> makeFolders(const QString &root, const QString &relative);

    // A text for a failed step on a path: "Could not read “/a/b”: Permission denied".
    static QString failureText(const QString &what, const QString &path, const QString &reason);

private:
    static Result<void> copyFile(const QString &source, const QString &destination);
    static Result<void> copyFolder(const QString &source, const QString &destination);
    static QString siblingName(const QString &target, const QString &purpose);
};
