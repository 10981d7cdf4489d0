/*
 * Builds the status menu's Scripts submenu from every storage of the scripts type and runs a
 * picked script in the background. Each menu action carries its ScriptDescription pointer in its
 * data, so a pick finds the script again without a lookup by name. Before running, the script is
 * checked against the storages once more, since a menu can outlive a deletion. Refusals go to an
 * alert and output goes to CustomEvent::toPrint. The switch flip writes to the shared settings
 * holder and reports the new value through scriptsSwitched.
 */
#include "ScriptsMenuController.h"

#include "engine/CustomEvent.h"
#include "engine/ScriptRunner.h"
#include "foundation/NotificationCenter.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/ScriptDescription.h"
#include "model/StorageRegistry.h"
#include "platform/Alerts.h"

#include <QMenu>
#include <algorithm>

using ScriptPtr = QSharedPointer<ScriptDescription>;

ScriptsMenuController &ScriptsMenuController::defaultController()
{
    // Created on first use and never deleted.
    static auto *controller = new ScriptsMenuController; // lives as long as the program
    return *controller;
}

void ScriptsMenuController::fillScriptsMenu(QMenu *menu)
{
    // Clearing first keeps repeated fills from piling up copies of the same entries.
    menu->clear();
    // The submenu stays empty whenever isScriptActive() returns true.
    if (IOSMenuSettingsHolder::commonHolder().isScriptActive())
        return;
    menu->addAction(ManagerTitle, this, &ScriptsMenuController::scriptManager);
    menu->addSeparator();
    const auto storages = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType);
    for (const StringStoragePtr &storage : storages) {
        QMenu *group = menu->addMenu(storage->storageName());
        for (const StorageItemPtr &item : storage->storageDescription()) {
            // Items that are not scripts cast to null and are skipped, as are scripts with no name
            // or an empty one.
            const ScriptPtr script = item.dynamicCast<ScriptDescription>();
            const auto name = script ? script->name() : std::nullopt;
            if (!name || name->isEmpty())
                continue;
            QAction *action = group->addAction(*name);
            action->setData(QVariant::fromValue(script));
            // The action belongs to its group menu and is deleted by the next clear(), taking this
            // connection with it.
            connect(action, &QAction::triggered, this, [this, action] { pasteStringDescription(action); });
        }
    }
}

// Whether a scripts type still holds the script; an item may outlive it while its menu is open.
static bool isStored(const ScriptPtr &script)
{
    const auto storages = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ScriptsType);
    return std::any_of(storages.begin(), storages.end(), [&script](const StringStoragePtr &storage) {
        // QSharedPointer equality compares object identity, so an edited copy with the same text
        // does not count.
        return storage->storageDescription().contains(script);
    });
}

void ScriptsMenuController::pasteStringDescription(QAction *item)
{
    const ScriptPtr script = item->data().value<ScriptPtr>();
    // A script removed after the menu was built is not run.
    if (!script || !isStored(script))
        return;
    // A missing text or name is passed on as an empty string.
    ScriptRunner::run(script->languageType(), script->script().value_or(QString()),
        script->name().value_or(QString()), [](const ScriptRunner::Outcome &outcome) {
            // A refused outcome never carries output, so the refusal is tested first.
            if (!outcome.refusal.isEmpty())
                Platform::get<Alerts>().show({ RefusedTitle, outcome.refusal, { RefusedButton } });
            else if (outcome.output)
                CustomEvent::toPrint(*outcome.output);
        });
}

// The main window opens on its Scripts tab on the same request as the hot key makes.
void ScriptsMenuController::scriptManager()
{
    NotificationCenter::defaultCenter().post(MSettings::OpenScriptTabNotification);
}

void ScriptsMenuController::enableDisableScripts()
{
    IOSMenuSettingsHolder &switches = IOSMenuSettingsHolder::commonHolder();
    // The flipped value is read back for the signal.
    switches.setIsScriptActive(!switches.isScriptActive());
    emit scriptsSwitched(switches.isScriptActive());
}
