/*
 * Claims a finished word only when notes are enabled and a stored note has exactly that name. It
 * then replaces the word with that note; false lets the next handler try.
 */
#include "NoteWordHandler.h"

#include "engine/EngineContext.h"
#include "engine/EngineEnvironment.h"
#include "engine/Paster.h"
#include "engine/StoredItems.h"

NoteWordHandler::NoteWordHandler(std::shared_ptr<StoredItems> items)
    : m_items(std::move(items))
{ }

bool NoteWordHandler::handleWord(EngineContext &engine, const TypedWord &typed)
{
    if (!engine.environment().notesEnabled())
        return false;
    const auto text = m_items->noteNamed(typed.word);
    if (!text)
        return false;
    Paster::pasteExpansion(engine, typed, *text);
    return true;
}
