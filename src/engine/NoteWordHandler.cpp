#include "NoteWordHandler.h"

#include "engine/Paster.h"
#include "engine/StoredItems.h"
#include "model/IOSMenuSettingsHolder.h"

NoteWordHandler::NoteWordHandler(std::shared_ptr<StoredItems> items)
    : m_items(std::move(items))
{ }

bool NoteWordHandler::handleWord(
    Engine &engine, const QString &word, const QString &delimiter, const QString &appName)
{
    if (!IOSMenuSettingsHolder::commonHolder().notesEnabled())
        return false;
    const auto text = m_items->noteNamed(word);
    if (!text)
        return false;
    Paster::pasteExpansion(engine, word, *text, delimiter, appName);
    return true;
}
