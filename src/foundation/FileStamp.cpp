#include "FileStamp.h"

#include <QFile>
#include <sys/stat.h>

// A plain stat: QFileInfo's time stamps go through a local-time conversion
// that costs more than the call itself, and this runs for thousands of files.
FileStamp FileStamp::of(const QString &path)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return { qint64(status.st_size), qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
}
