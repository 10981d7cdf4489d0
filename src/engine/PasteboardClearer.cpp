/*
 * A single instance, made on first use, that empties the platform clipboard when asked.
 */
#include "PasteboardClearer.h"

#include "platform/Pasteboard.h"

PasteboardClearer &PasteboardClearer::clearer()
{
    static PasteboardClearer instance;
    return instance;
}

void PasteboardClearer::clear()
{
    Platform::get<Pasteboard>().clear();
}
