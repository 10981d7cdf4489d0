#pragma once

#include <QtGlobal>

// Where the caret must end after the expansion being built is pasted: an
// index into the pasted text, -1 when the expansion has no cursor mark. The
// caller clears it before a build and reads it after; the first mark wins.
class MKTextOp
{
public:
    static void clearCursor();
    static qsizetype cursorFromLeftSide();
    // Sets the offset unless an earlier mark has set it.
    static void changeCursorPositionIfNeed(qsizetype offset);

private:
    static qsizetype s_cursor;
};
