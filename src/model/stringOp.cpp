/*
 * Turns paths into names under a folder; completeBaseName strips only the last suffix, so
 * "a.b.rtfd" gives "a.b".
 */
#include "stringOp.h"

#include <QFileInfo>

QStringList stringOp::clearFileName(const QStringList &paths, const QString &folder)
{
    const QString prefix = folder.isEmpty() ? QString() : folder + u'/';
    QStringList names;
    names.reserve(paths.size());
    for (const QString &path : paths)
        names.append(prefix + QFileInfo(path).completeBaseName());
    return names;
}
