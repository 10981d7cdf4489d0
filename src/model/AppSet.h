#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QVariant>

// Reads and writes single keys of a property-list file whose root is a
// dictionary (our own information file keeps the tray-only choice this way).
class AppSet
{
public:
    static constexpr const char *WriteLog = "setAppSet writeToFile : %s";

    // The property list in the file, from any format; empty when the file is missing or not a property list.
    static QVariant getAppSetAtPath(const QString &path);
    // The value of the key in the file's dictionary; empty when there is none.
    static QVariant getAppSetForKey(const QString &key, const QString &path);
    // Sets the key in the file's dictionary (a new dictionary when the file is missing) and writes the whole
    // dictionary back as XML, keeping every other key. A file that exists but is not a dictionary property
    // list is left alone and reported: writing would replace whatever it holds.
    static Result<void> setAppSet(const QVariant &value, const QString &forKey, const QString &path);
};
