#pragma once

#include "model/ShortcutTreeNode.h"

// Imports a TextExpander settings or backup file (a property-list
// dictionary) through ImportHelperTE2::getShortcutList.
class TextExpander
{
public:
    // The group given when no file is at the path: switched off by its rule.
    static inline const QString MissingFileGroupName = QStringLiteral("Import");
    static constexpr qint64 MissingFileRule = 3;

    // A file that is no property-list dictionary gives the empty top group.
    static ShortcutNode::Ptr importWithPath(const QString &path);
};
