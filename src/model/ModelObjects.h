#pragma once

#include <memory>
#include <type_traits>

class ClipDigestIndex;
class IOSMenuSettingsHolder;
class MDict;
class MSettings;
class StorageRegistry;

// The model's long-lived objects: the settings, the selection popup's settings, the shortcut
// dictionary, the clip index and the storages. The composition root takes them over at start, makes
// them in the order they need each other and destroys them in the reverse order while the application
// and its services still exist. Their class-level accessors (MSettings::instance(), ...) reach them
// here. Code run without that root, tests and benchmarks, gets each one made on its first use.
class ModelObjects
{
public:
    ModelObjects();
    ~ModelObjects();
    ModelObjects(const ModelObjects &) = delete;
    ModelObjects &operator=(const ModelObjects &) = delete;

    // The objects in use, none of them made yet when this is the first call.
    static ModelObjects &current();
    // Gives the objects in use to the caller, which destroys them when it goes; they stay in use until
    // then, and the next ones are made after that.
    static std::unique_ptr<ModelObjects> takeOver();
    // Drops the objects in use, as a new start of the program would.
    static void resetForTesting();

    // Makes each object not made yet, in order. The storages made here are read later, away from the
    // main thread (StorageRegistry::startLoading), so that a large clip history does not hold up the start.
    void makeAll();
    // Makes the storages, when not made yet, without reading them: StorageRegistry::startLoading()
    // reads them away from the main thread, and until then they hold only what is added meanwhile.
    void makeStoragesToLoad();

    // Each is made on its first use; the settings and the dictionary read their files then, and the
    // storages read their archive at once unless makeAll() made them.
    MSettings &settings();
    IOSMenuSettingsHolder &menuSettings();
    MDict &dictionary();
    ClipDigestIndex &clipIndex();
    StorageRegistry &storages();

    // The object when it has been made, without making it.
    template<class T> T *find() { return slot<T>().get(); }
    // Drops the object; its next use makes it again.
    template<class T> void forget() { slot<T>().reset(); }

private:
    // Destroys every object made, in the reverse of the order makeAll() makes them.
    void forgetAll();
    // The object, made when missing and then given `read`, so that it can be reached while it reads.
    template<class T> T &made(void (T::*read)());
    template<class T> std::unique_ptr<T> &slot()
    {
        if constexpr (std::is_same_v<T, MSettings>)
            return m_settings;
        else if constexpr (std::is_same_v<T, IOSMenuSettingsHolder>)
            return m_menuSettings;
        else if constexpr (std::is_same_v<T, MDict>)
            return m_dictionary;
        else if constexpr (std::is_same_v<T, ClipDigestIndex>)
            return m_clipIndex;
        else
            return m_storages;
    }

    // In the order of making: the storages fill the clip index as they are read, so it comes first.
    std::unique_ptr<MSettings> m_settings;
    std::unique_ptr<IOSMenuSettingsHolder> m_menuSettings;
    std::unique_ptr<MDict> m_dictionary;
    std::unique_ptr<ClipDigestIndex> m_clipIndex;
    std::unique_ptr<StorageRegistry> m_storages;
};
