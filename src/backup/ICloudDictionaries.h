#pragma once

#include "foundation/OrderedDict.h"
#include "model/ScriptDescription.h"
#include "model/StringStorage.h"
#include "model/StyledItem.h"

#include <QList>
#include <QString>
#include <optional>

// The dictionaries the iCloud backup keeps of clips, notes and scripts, one
// per record: a clip, or a notes group or a script type with its items. A key
// whose value is absent is left out. The key names are kept as other copies
// of the program read them, misspellings included.
namespace ICloudDictionaries {

inline const QString StorageNameKey = QStringLiteral("storageName");
inline const QString StoragePathKey = QStringLiteral("storagePath");
inline const QString StorageTypeKey = QStringLiteral("storageType");
inline const QString StorageDataTypeKey = QStringLiteral("storagDataType");
inline const QString ItemsKey = QStringLiteral("mutabledescription");
inline const QString ScriptKey = QStringLiteral("script");

// A clip or a note: its fields, the bytes of its text file ("string") and of its name file ("name").
OrderedDict itemDictionary(const StyledItem &item);
// A script: its fields, its name and its text.
OrderedDict scriptDictionary(const ScriptDescription &script);
// A notes group or a script type with the dictionaries of its items in order.
OrderedDict storageDictionary(const StringStorage &storage);

// The file's text as UTF-8, or as Latin-1 when it is no valid UTF-8; absent when it cannot be read.
std::optional<QString> readText(const QString &path);

} // namespace ICloudDictionaries
