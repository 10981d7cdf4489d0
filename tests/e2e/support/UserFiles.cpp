/*
 * Prepares the program's data on disk before it starts and reads back what it saves later. The
 * shortcut writers build a group node, convert it to a dictionary and write it as a property list,
 * by default to Path::shortcutPath(). The script, note and clip writers fill a storage created in
 * the shared StorageRegistry, then call handOverStorages() to write it out and reset the registry.
 * expansionOnDisk() reverses the shortcut path: it reads the file, turns each dictionary root back
 * into nodes and searches them depth first.
 */
#include "UserFiles.h"

#include "foundation/PropertyList.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/NoteDescription.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"
#include "model/toDictFile.h"
#include "model/toNode.h"
#include "platform/linux/PlistKeyValueStore.h"

namespace UserFiles {

ShortcutNode::Ptr groupOfOne(const QString &name, const QString &abbreviation, const QString &expansion)
{
    auto node = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(name, ShortcutTreeNode::AllApps, {}));
    node->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(abbreviation, expansion)));
    return node;
}

bool writeShortcutFile(const ShortcutNode::Ptr &group, const QString &path)
{
    // An empty path means the default file; the top level is a list of group dictionaries, here
    // holding one.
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

void writeClipHistory(qint64 count)
{
    const StringStoragePtr history = StorageRegistry::sharedRegistry().createStorageWithName(
        StorageRegistry::HistoryName, StringStorage::ClippingsType);
    QList<StorageItemPtr> clips;
    clips.reserve(count);
    // Built from count - 1 down to 0, so the list starts with the highest number: with count 3 it
    // holds "Clip number 2", then 1, then 0, which puts the newest first.
    for (qint64 n = count - 1; n >= 0; --n)
        clips << StringsRegistry::createDescriptionWithStringData<StringDescription>(
            QStringLiteral("Clip number %1").arg(n).toUtf8(), history->storagePath());
    history->replaceItems(clips);
    handOverStorages();
}

bool writeManyShortcuts(qint64 count)
{
    auto group = ShortcutNode::create(ShortcutTreeNode::nodeDataGroup(QStringLiteral("Many"), 0, {}));
    for (qint64 n = 0; n < count; ++n)
        group->appendChild(ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut(
            QStringLiteral(";s%1").arg(n), QStringLiteral("Expansion number %1").arg(n))));
    return writeShortcutFile(group);
}

// The switches store true for off.
bool switchOnNotesAndScripts()
{
    PlistKeyValueStore store;
    // Both keys get false, which by the rule above means on; && stops at the first failed write,
    // and the result is true only when both writes and the synchronize succeed.
    return store.setValue(IOSMenuSettingsHolder::IsNotesActiveKey, false)
        && store.setValue(IOSMenuSettingsHolder::IsScriptActiveKey, false) && store.synchronize();
}

std::optional<QString> expansionOnDisk(const QString &abbreviation)
{
    const PropertyList::ReadResult read = PropertyList::readFile(Path::shortcutPath());
    // A std::function, so the lambda can call itself through find for each node's children.
    const std::function<std::optional<QString>(const ShortcutNodeList &)> find
        = [&](const ShortcutNodeList &nodes) -> std::optional<QString> {
        for (const ShortcutNode::Ptr &node : nodes) {
            const auto &data = node->representedObject();
            // Only non-container nodes that have an expansion can match, and the first match in
            // depth-first order wins, so a duplicate abbreviation further on is never reported.
            if (data && !data->isContainer() && data->name() == abbreviation && data->expansion())
                return data->expansion()->convertToString();
            if (auto found = find(node->childNodes()))
                return found;
        }
        return std::nullopt;
    };
    ShortcutNodeList roots;
    for (const QVariant &root : read.value.toList()) {
        // Entries that are not dictionaries are skipped.
        if (root.metaType() == QMetaType::fromType<OrderedDict>())
            roots << toNode::shortcutNodeFromDict(*static_cast<const OrderedDict *>(root.constData()));
    }
    return find(roots);
}

} // namespace UserFiles
