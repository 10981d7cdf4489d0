/*
 * Builds the Scripts submenu from every scripts-type storage, with one submenu per storage named
 * by its storageName and one action for each script with a non-empty name. Each action carries its
 * ScriptDescription pointer, which a pick hands on to Engine::runScript. The manager entry posts
 * the notification that opens the Scripts tab.
 */
#include "ScriptsMenuController.h"

#include "engine/Engine.h"
#include "foundation/NotificationCenter.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"

#include <QMenu>

using ScriptPtr = QSharedPointer<ScriptDescription>;

ScriptsMenuController::ScriptsMenuController(Engine &engine, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
{ }

void ScriptsMenuController::fillScriptsMenu(QMenu *menu)
{
    menu->clear();
    if (IOSMenuSettingsHolder::commonHolder().isScriptActive())
        return;
    menu->addAction(ManagerTitle, this, &ScriptsMenuController::scriptManager);
    menu->addSeparator();
    const auto storages = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType);
    for (const StringStoragePtr &storage : storages) {
        QMenu *group = menu->addMenu(storage->storageName());
        for (const StorageItemPtr &item : storage->storageDescription()) {
            const ScriptPtr script = item.dynamicCast<ScriptDescription>();
            // Items that are not ScriptDescription, or whose name is missing or empty, get no
            // entry.
            const auto name = script ? script->name() : std::nullopt;
            if (!name || name->isEmpty())
                continue;
            QAction *action = group->addAction(*name);
            // The action's QVariant holds a copy of the shared pointer, so the script stays alive
            // as long as the action does.
            action->setData(QVariant::fromValue(script));
            connect(action, &QAction::triggered, this, [this, action] { pasteStringDescription(action); });
        }
    }
}

void ScriptsMenuController::pasteStringDescription(QAction *item)
{
    m_engine.runScript(item->data().value<ScriptPtr>());
}

// The main window opens on its Scripts tab on the same request as the hot key makes.
void ScriptsMenuController::scriptManager()
{
    NotificationCenter::defaultCenter().post(MSettings::OpenScriptTabNotification);
}

void ScriptsMenuController::enableDisableScripts()
{
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    // Only the stored switch is flipped; anything that shows it is expected to follow the change.
    switches.setIsScriptActive(!switches.isScriptActive());
}
