/*
 * Builds the status menu's Notes submenu at each opening, with one submenu for each notes-type
 * storage in the registry. Each note action carries its storage item. A pick looks that item up
 * again across all notes groups before pasting, so a note removed since the menu was built is
 * ignored.
 */
#include "NotesSubmenuController.h"

#include "model/IOSMenuSettingsHolder.h"
#include "model/StorageRegistry.h"
#include "model/StyledItem.h"
#include "ui/widgets/ShortcutMenuTitle.h"

#include <QMenu>

// A note, or a clip copied into a notes group, which is then held by both.
using NotePtr = QSharedPointer<StyledItem>;

NotesSubmenuController::NotesSubmenuController(QObject *parent)
    : QObject(parent)
{ }

void NotesSubmenuController::fillNotesMenu(QMenu *menu)
{
    menu->clear();
    // The group submenus of the last opening are children of the menu, which clear() leaves.
    qDeleteAll(menu->findChildren<QMenu *>(QString(), Qt::FindDirectChildrenOnly));
    // Clearing comes before the switch check, so a menu whose notes are switched off ends empty.
    if (!IOSMenuSettingsHolder::commonHolder().notesEnabled())
        return;
    menu->addAction(ManagerTitle, this, &NotesSubmenuController::notesTabRequested);
    menu->addSeparator();
    for (const StringStoragePtr &group :
        StorageRegistry::sharedRegistry().storagesWithType(StringStorage::NotesType))
        addNotes(menu->addMenu(ShortcutMenuTitle::menuText(group->storageName())), *group);
}

void NotesSubmenuController::addNotes(QMenu *menu, const StringStorage &group)
{
    for (const StorageItemPtr &item : group.storageDescription()) {
        const NotePtr note = item.dynamicCast<StyledItem>();
        const std::optional<PlainOrStyledText> name = note ? note->name() : std::nullopt;
        // Items that are not StyledItem, or that have no name or an empty one, get no entry.
        if (!name || name->isEmpty())
            continue;
        QAction *action = menu->addAction(ShortcutMenuTitle::menuText(name->string()));
        action->setData(QVariant::fromValue(item));
        connect(action, &QAction::triggered, this, [this, action] { pasteStringDescription(action); });
    }
}

void NotesSubmenuController::pasteStringDescription(QAction *item)
{
    const StorageItemPtr note = item->data().value<StorageItemPtr>();
    if (!note)
        return;
    for (const StringStoragePtr &group :
        StorageRegistry::sharedRegistry().storagesWithType(StringStorage::NotesType)) {
        // The first group that holds the note ends the search, whether or not the note has text; a
        // note without text pastes nothing.
        if (!group->storageDescription().contains(note))
            continue;
        if (const std::optional<StyledText> text = note.staticCast<StyledItem>()->string())
            emit pasteRequested(PlainOrStyledText(*text));
        return;
    }
}

void NotesSubmenuController::enableDisableNotes()
{
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    switches.setIsNotesActive(!switches.isNotesActive());
}
