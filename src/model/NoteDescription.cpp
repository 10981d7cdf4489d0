/*
 * Archives and registers NoteDescription through the templates StyledItem shares with its other
 * styled items.
 */
#include "NoteDescription.h"

QVariant NoteDescription::toArchivable()
{
    return archivable<NoteDescription>();
}

void NoteDescription::registerArchivedClass()
{
    registerStyledItemClass<NoteDescription>();
}
