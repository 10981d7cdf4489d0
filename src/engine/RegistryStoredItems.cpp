/*
 * Answers the engine's lookups of clips, notes and scripts from the shared storage registry. Clip
 * calls use the first clippings storage and return nothing when there is none. Note and script
 * lookups walk every storage of their type through forEachItem and keep the first item whose name
 * matches exactly.
 */
#include "RegistryStoredItems.h"

#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"

namespace {

StringStoragePtr clipHistory()
{
    // value(0) yields a null pointer when no clippings storage exists, and each clip call checks
    // for that.
    return StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ClippingsType).value(0);
}

// Every item of the storages of the type that is of the class, in order, until the visitor says stop.
template<class Item, class Visit> void forEachItem(const QString &storageType, Visit visit)
{
    for (const StringStoragePtr &storage : StorageRegistry::sharedRegistry().storagesWithType(storageType)) {
        for (const StorageItemPtr &item : storage->storageDescription()) {
            // Items of another class cast to null and are skipped; a true answer from the visitor
            // ends both loops.
            if (const auto typed = item.dynamicCast<Item>(); typed && visit(*typed))
                return;
        }
    }
}

} // namespace

std::optional<qsizetype> RegistryStoredItems::clipCount()
{
    const StringStoragePtr history = clipHistory();
    return history ? std::optional(history->storageDescription().size()) : std::nullopt;
}

std::optional<PlainOrStyledText> RegistryStoredItems::clipText(qsizetype index)
{
    const StringStoragePtr history = clipHistory();
    if (!history || index < 0 || index >= history->storageDescription().size())
        return std::nullopt;
    const auto clip = history->storageDescription().at(index).dynamicCast<StyledItem>();
    const auto text = clip ? clip->string() : std::nullopt;
    // An item that is not styled, or has no text, reads as no clip.
    return text ? std::optional<PlainOrStyledText>(*text) : std::nullopt;
}

void RegistryStoredItems::removePastedClip(qsizetype index)
{
    if (const StringStoragePtr history = clipHistory())
        history->removePastedClip(index);
}

// Notes storages also hold clips copied to them from the clip history; those count as notes.
std::optional<PlainOrStyledText> RegistryStoredItems::noteNamed(const QString &name)
{
    std::optional<PlainOrStyledText> found;
    forEachItem<StyledItem>(StringStorage::NotesType, [&](const StyledItem &note) {
        const auto noteName = note.name();
        if (!noteName || noteName->string() != name)
            return false;
        // A matching note without text still counts as found, as empty styled text.
        found = note.string().value_or(StyledText());
        return true;
    });
    return found;
}

std::optional<StoredItems::Script> RegistryStoredItems::scriptNamed(const QString &name)
{
    std::optional<Script> found;
    forEachItem<ScriptDescription>(StringStorage::ScriptsType, [&](const ScriptDescription &script) {
        if (script.name() != name)
            return false;
        // Likewise, a script without source is found with empty source text.
        found = Script { name, script.languageType(), script.script().value_or(QString()) };
        return true;
    });
    return found;
}
