#pragma once

#include "model/ShortcutTreeNode.h"

// Imports the clippings of a TypeIt4Me file (a property-list dictionary) into
// a group named after the file. A clipping with flattened RTFD becomes a
// styled shortcut; one whose RTFD cannot be read falls back to its plain text.
class TypeIt4MeImport
{
public:
    static inline const QString ClippingsKey = QStringLiteral("Clippings");
    static inline const QString AbbreviationKey = QStringLiteral("Abbreviation");
    static inline const QString PlainTextKey = QStringLiteral("Plain Text");
    static inline const QString RtfdKey = QStringLiteral("RTFD");

    // A file that is no property-list dictionary gives the empty group.
    static ShortcutNode::Ptr importWithPath(const QString &path);
};
