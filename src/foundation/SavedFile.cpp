#include "SavedFile.h"

#include <QFile>
#include <QTemporaryFile>
#include <QThreadPool>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

void flushLater(const QString &path)
{
    QThreadPool::globalInstance()->start([name = QFile::encodeName(path)] {
        const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            return; // replaced or removed since: the newer write flushes its own
        ::fdatasync(descriptor);
        ::close(descriptor);
    });
}

} // namespace

bool SavedFile::write(const QString &path, const QByteArray &bytes)
{
    QTemporaryFile file(path + QStringLiteral(".XXXXXX"));
    if (!file.open())
        return false;
    if (QFile::exists(path))
        file.setPermissions(QFile::permissions(path));
    if (file.write(bytes) != bytes.size() || !file.flush())
        return false;
    file.close();
    // QFile::rename will not replace an existing file; rename(2) does, in one step.
    if (std::rename(QFile::encodeName(file.fileName()).constData(), QFile::encodeName(path).constData()) != 0)
        return false;
    file.setAutoRemove(false);
    flushLater(path);
    return true;
}
