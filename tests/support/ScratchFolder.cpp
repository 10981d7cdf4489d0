/*
 * Writes a fixture file into the temporary folder and reports failure as an empty path.
 */
#include "ScratchFolder.h"

#include <QFile>

QString ScratchFolder::write(const QString &name, const QByteArray &contents) const
{
    QFile file(filePath(name));
    // A short write also counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size())
        return {};
    return file.fileName();
}
