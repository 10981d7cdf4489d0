#include "PrivateFiles.h"

#include "foundation/Logging.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QThreadPool>
#include <optional>
#include <sys/stat.h>

namespace {

// The umask before restrictNewFiles first ran.
std::optional<mode_t> &savedUmask()
{
    static std::optional<mode_t> mask;
    return mask;
}

constexpr QFile::Permissions PrivateFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
    | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
constexpr QFile::Permissions PrivateFile
    = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

void makePrivate(const QFileInfo &info)
{
    const bool executable = info.isDir() || info.permission(QFile::ExeOwner);
    const QFile::Permissions wanted = executable ? PrivateFolder : PrivateFile;
    if (info.permissions() != wanted && !QFile::setPermissions(info.filePath(), wanted))
        qCWarning(lcFoundation) << "Cannot make" << info.filePath() << "private to its owner";
}

} // namespace

void PrivateFiles::restrictNewFiles()
{
    const mode_t previous = ::umask(077);
    if (!savedUmask())
        savedUmask() = previous;
}

mode_t PrivateFiles::inheritedUmask()
{
    if (savedUmask())
        return *savedUmask();
    const mode_t current = ::umask(077);
    ::umask(current);
    return current;
}

void PrivateFiles::tighten(const QString &folder)
{
    if (!QDir().mkpath(folder))
        return;
    // Once the folder itself is private no other user reaches anything below it, so what an earlier
    // version left open is tightened in the background: a large clip history holds tens of thousands of
    // files, and the start of the program does not wait for them.
    makePrivate(QFileInfo(folder));
    QThreadPool::globalInstance()->start([folder] {
        QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
            QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (!info.isSymLink())
                makePrivate(info);
        }
    });
}
