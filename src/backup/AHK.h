#pragma once

#include "model/ShortcutTreeNode.h"

// Reads AutoHotkey hotstrings, lines of the form "::" abbreviation "::"
// expansion ended by a line feed, into the group "AHK Import".
//
// The text is scanned one UTF-16 unit at a time after the "::" that opens the
// first line. A line feed ends a shortcut named by the current abbreviation
// with the units gathered since, and the two units after it (the next line's
// "::") are passed over; a colon right after a colon ends the abbreviation;
// everything else is gathered. So the abbreviation lasts from line to line
// until the next "::" replaces it, and what follows the last line feed is
// dropped. A line ended before any abbreviation was read is passed over.
class AHK
{
public:
    static inline const QString GroupName = QStringLiteral("AHK Import");

    // A missing file, one that is no UTF-8 text or shorter than three units gives the empty group.
    static ShortcutNode::Ptr importWithPath(const QString &path);
};
