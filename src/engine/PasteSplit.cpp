/*
 * Counts back from the end over characters found in dropped, and splits there.
 */
#include "PasteSplit.h"

PasteSplit PasteSplit::of(const PlainOrStyledText &text, const QString &dropped)
{
    const QString &characters = text.string();
    qsizetype kept = characters.size();
    while (kept > 0 && dropped.contains(characters.at(kept - 1)))
        --kept;
    // For example, "hi \n" with dropped " \n" keeps 2: it pastes "hi" and presses " \n".
    if (kept == 0 || kept == characters.size())
        return { text, {} };
    return { text.chopped(characters.size() - kept), characters.mid(kept) };
}
