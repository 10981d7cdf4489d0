/*
 * One static offset is shared by every build; -1 means unset, so a mark at offset 0 still wins.
 */
#include "MKTextOp.h"

qsizetype MKTextOp::s_cursor = -1;

void MKTextOp::clearCursor()
{
    s_cursor = -1;
}

qsizetype MKTextOp::cursorFromLeftSide()
{
    return s_cursor;
}

void MKTextOp::changeCursorPositionIfNeed(qsizetype offset)
{
    if (s_cursor == -1)
        s_cursor = offset;
}
