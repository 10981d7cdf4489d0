#pragma once

#include <Qt>

class QSplitter;

// Where the user may drag the divider of a two-view splitter of the main window: the first view keeps at
// least 200 pixels side by side (199 top and bottom), the second at least 282 (209).
class SplitDividerBounds
{
public:
    // Puts the divider back within bounds whenever the user drags it out of them.
    static void keep(QSplitter *splitter);

    // Where a dragged divider may stay: `extent` is the splitter's width (side by side) or height (top and
    // bottom), `thickness` the divider's.
    static int constrainSplitPosition(Qt::Orientation orientation, int position, int extent, int thickness);
};
