#pragma once

#include "model/ShortcutTreeNode.h"

// Imports the system's exported text replacements (a property-list array of
// dictionaries) into a group named after the file.
class SysShortImport
{
public:
    static inline const QString ShortcutKey = QStringLiteral("shortcut");
    static inline const QString PhraseKey = QStringLiteral("phrase");
    static constexpr const char *ImportedLog = "Imported %lld text replacements from %s";

    // A file that is no property-list array gives the empty group; entries without both strings are skipped.
    static ShortcutNode::Ptr importWithPath(const QString &path);
};
