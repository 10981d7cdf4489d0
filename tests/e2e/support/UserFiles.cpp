#include "UserFiles.h"

#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/NoteDescription.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "model/toDictFile.h"
#include "platform/linux/PlistKeyValueStore.h"

namespace UserFiles {

bool writeShortcutFile(const ShortcutNode::Ptr &group, const QString &path)
{
    return PropertyList::writeFile(path.isEmpty() ? Path::shortcutPath() : path,
        QVariantList { QVariant::fromValue(toDict::dictFromShortcutNode(*group)) })
        .ok();
}

// Writes the storages as they are now; the program owns them from here on, so this process must not write
// them again.
static void handOverStorages()
{
    StorageRegistry::sharedRegistry().synchronize();
    StorageRegistry::resetForTesting();
}

void writeShellScripts(const QList<std::pair<QString, QString>> &scripts)
{
    const StringStoragePtr storage
        = StorageRegistry::sharedRegistry().createStorageWithName("Shell", StringStorage::ScriptsType);
    for (const auto &[name, script] : scripts) {
        auto item = StringsRegistry::createDescriptionWithScript(script.toUtf8(), storage->storagePath());
        item->setName(name);
        item->setLanguageType("Shell");
        storage->insertScriptDescription(item);
    }
    handOverStorages();
}

void writeNotes(const QString &group, const QList<std::pair<QString, QString>> &notes)
{
    const StringStoragePtr storage
        = StorageRegistry::sharedRegistry().createStorageWithName(group, StringStorage::NotesType);
    for (const auto &[name, text] : notes) {
        auto item = StringsRegistry::createDescriptionWithStringData<NoteDescription>(
            text.toUtf8(), storage->storagePath());
        item->setName(PlainOrStyledText(name));
        storage->insertNoteDescription(item);
    }
    handOverStorages();
}

// The switches store true for off.
bool switchOnNotesAndScripts()
{
    PlistKeyValueStore store;
    return store.setValue(IOSMenuSettingsHolder::IsNotesActiveKey, false)
        && store.setValue(IOSMenuSettingsHolder::IsScriptActiveKey, false) && store.synchronize();
}

} // namespace UserFiles
