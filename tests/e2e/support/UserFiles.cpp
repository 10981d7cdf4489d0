#include "UserFiles.h"

#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "model/toDictFile.h"
#include "platform/linux/PlistKeyValueStore.h"

namespace UserFiles {

bool writeShortcutFile(const ShortcutNode::Ptr &group)
{
    return PropertyList::writeFile(
        Path::shortcutPath(), QVariantList { QVariant::fromValue(toDict::dictFromShortcutNode(*group)) })
        .ok();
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
    StorageRegistry::sharedRegistry().synchronize();
    // The program owns the storages from here on; this process must not write them again.
    StorageRegistry::resetForTesting();
}

// The switches store true for off.
bool switchOnNotesAndScripts()
{
    PlistKeyValueStore store;
    return store.setValue(IOSMenuSettingsHolder::IsNotesActiveKey, false)
        && store.setValue(IOSMenuSettingsHolder::IsScriptActiveKey, false) && store.synchronize();
}

} // namespace UserFiles
