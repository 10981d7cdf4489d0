#pragma once

#include <QStringList>

// Operations on lists of file paths.
namespace stringOp {

// For each path, in order: the folder text, a "/" when the folder text is
// not empty, and the path's file name without its extension.
QStringList clearFileName(const QStringList &paths, const QString &folder);

} // namespace stringOp
