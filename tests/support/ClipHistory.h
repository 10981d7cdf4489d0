#pragma once

#include "model/StringDescription.h"
#include "model/StringStorage.h"

// The clip history as tests look at it.
namespace ClipHistory {
// The clippings storage "History"; null while there is none.
StringStoragePtr history();
// Its clips, newest first.
QList<QSharedPointer<StringDescription>> clips();
// The characters of each clip, newest first ("" for a clip whose file cannot be read).
QStringList texts();
// The history as the running program last wrote it to disk: the registry is read again first.
QStringList textsOnDisk();
// The newest clip's characters as the running program last wrote the history to disk ("" when there is
// none), without reading the files of the older ones.
QString newestTextOnDisk();
} // namespace ClipHistory
