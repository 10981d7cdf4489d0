#include "ModelObjects.h"

#include "foundation/Singletons.h"
#include "model/ClipDigestIndex.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/StorageRegistry.h"

namespace {

struct InUse
{
    // Taken over by the composition root, or made on first use.
    ModelObjects *objects = nullptr;
    // Those made on first use until someone takes them over.
    std::unique_ptr<ModelObjects> unowned;
};

InUse &inUse()
{
    static InUse objects;
    return objects;
}

} // namespace

ModelObjects::ModelObjects() = default;

ModelObjects::~ModelObjects()
{
    forgetAll();
    if (inUse().objects == this)
        inUse().objects = nullptr;
}

ModelObjects &ModelObjects::current()
{
    InUse &use = inUse();
    if (!use.objects) {
        use.unowned = std::make_unique<ModelObjects>();
        use.objects = use.unowned.get();
        Singletons::registerOnce<ModelObjects>();
    }
    return *use.objects;
}

std::unique_ptr<ModelObjects> ModelObjects::takeOver()
{
    current();
    return std::move(inUse().unowned);
}

void ModelObjects::resetForTesting()
{
    // Objects taken over stay with their owner, emptied: each is made again, from what was saved, when
    // next used.
    if (inUse().objects)
        inUse().objects->forgetAll();
    inUse().unowned.reset();
}

void ModelObjects::forgetAll()
{
    // Each goes before those it uses, while they can still be reached through current().
    m_storages.reset();
    m_clipIndex.reset();
    m_dictionary.reset();
    m_menuSettings.reset();
    m_settings.reset();
}

void ModelObjects::makeAll()
{
    settings();
    menuSettings();
    dictionary();
    clipIndex();
    makeStoragesToLoad();
}

void ModelObjects::makeStoragesToLoad()
{
    if (m_storages)
        return;
    m_storages.reset(new StorageRegistry);
    m_storages->m_loading = true;
}

template<class T> T &ModelObjects::made(void (T::*read)())
{
    std::unique_ptr<T> &object = slot<T>();
    if (!object) {
        object.reset(new T);
        if (read)
            (object.get()->*read)();
    }
    return *object;
}

MSettings &ModelObjects::settings()
{
    // Loaded once reachable, so a hot key pressed meanwhile finds the settings.
    return made(&MSettings::load);
}

IOSMenuSettingsHolder &ModelObjects::menuSettings()
{
    return made(&IOSMenuSettingsHolder::load);
}

MDict &ModelObjects::dictionary()
{
    // The roots are set only once the dictionary can be reached, so that observers of the notification
    // may use it.
    return made(&MDict::loadShortcutFile);
}

ClipDigestIndex &ModelObjects::clipIndex()
{
    return made<ClipDigestIndex>(nullptr);
}

StorageRegistry &ModelObjects::storages()
{
    return made(&StorageRegistry::updateFromDisk);
}
