/*
 * Stops a dragged splitter divider at fixed minimum sizes for its two views. keep connects to
 * splitterMoved and, after each move, resizes both views so the divider sits where
 * constrainSplitPosition allows.
 */
#include "SplitDividerBounds.h"

#include <QSplitter>

void SplitDividerBounds::keep(QSplitter *splitter)
{
    QObject::connect(splitter, &QSplitter::splitterMoved, splitter, [splitter](int position, int) {
        const int extent = splitter->orientation() == Qt::Horizontal ? splitter->width() : splitter->height();
        const int thickness = splitter->handleWidth();
        const int kept = constrainSplitPosition(splitter->orientation(), position, extent, thickness);
        // Sizes are set only when the position changed, so a move within bounds causes no further
        // layout. The second size is the rest of the extent less the divider.
        if (kept != position)
            splitter->setSizes({ kept, extent - thickness - kept });
    });
}

int SplitDividerBounds::constrainSplitPosition(
    Qt::Orientation orientation, int position, int extent, int thickness)
{
    const bool sideBySide = orientation == Qt::Horizontal;
    const int least = sideBySide ? 200 : 199;
    const int leastOther = sideBySide ? 282 : 209;
    if (position < least)
        return least;
    // For example, extent 800, thickness 5, position 600: 800 − 605 = 195 is under 282, so the
    // divider goes to 800 − 287 = 513. This check runs after the first one, so in a splitter too
    // small for both minimums, the second view's minimum wins.
    if (extent - (thickness + position) < leastOther)
        return extent - (thickness + leastOther);
    return position;
}
