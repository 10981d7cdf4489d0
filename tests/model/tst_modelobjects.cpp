#include "AppFakes.h"
#include "TestMain.h"
#include "model/ClipDigestIndex.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MDict.h"
#include "model/MSettings.h"
#include "model/ModelObjects.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"

#include <QPointer>

// The model's long-lived objects as the composition root holds them: made in order at start, reached
// through the class-level accessors while they live, and gone with their owner.
class ModelObjectsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

    static std::unique_ptr<ModelObjects> takeOverAndMakeAll()
    {
        std::unique_ptr<ModelObjects> objects = ModelObjects::takeOver();
        objects->makeAll();
        return objects;
    }

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void theAccessorsReachTheObjectsTakenOver()
    {
        const std::unique_ptr<ModelObjects> objects = takeOverAndMakeAll();
        QCOMPARE(&ModelObjects::current(), objects.get());
        QCOMPARE(objects->find<MSettings>(), &MSettings::instance());
        QCOMPARE(objects->find<IOSMenuSettingsHolder>(), &IOSMenuSettingsHolder::commonHolder());
        QCOMPARE(objects->find<MDict>(), &MDict::instance());
        QCOMPARE(objects->find<ClipDigestIndex>(), &ClipDigestIndex::instance());
        QCOMPARE(objects->find<StorageRegistry>(), &StorageRegistry::sharedRegistry());
    }

    // The start makes the storages without reading them; the engine's start has them read.
    void storagesMadeAtStartWaitToBeRead()
    {
        StorageRegistry::sharedRegistry().createStorageWithName("Mine", StringStorage::NotesType);
        StorageRegistry::sharedRegistry().flush();
        AppFakes::resetSingletons();
        const std::unique_ptr<ModelObjects> objects = takeOverAndMakeAll();
        StorageRegistry &registry = objects->storages();
        QVERIFY(!registry.isLoaded());
        registry.startLoading();
        QTRY_VERIFY(registry.isLoaded());
        QVERIFY(registry.storageWithName("Mine", StringStorage::NotesType));
    }

    void theObjectsGoWithTheirOwnerAndTheNextUseMakesNewOnes()
    {
        std::unique_ptr<ModelObjects> objects = takeOverAndMakeAll();
        MSettings::instance().setClipsSize(77);
        MSettings::saveSettings();
        const QPointer<MDict> dictionary = &MDict::instance();
        const QPointer<StorageRegistry> registry = &StorageRegistry::sharedRegistry();
        objects.reset();
        QVERIFY(dictionary.isNull());
        QVERIFY(registry.isNull());
        ModelObjects &next = ModelObjects::current();
        QVERIFY(!next.find<MSettings>());
        QCOMPARE(MSettings::instance().clipsSize(), 77); // made again from what was saved
    }

    // A test's "later start" empties the objects even while an owner holds them.
    void aResetEmptiesTheObjectsTakenOver()
    {
        const std::unique_ptr<ModelObjects> objects = takeOverAndMakeAll();
        MDict::instance().setMyShortcuts(
            ShortcutNodeList { ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Saved", 0, {})) });
        QVERIFY(MDict::instance().saveDictionary(Path::shortcutPath()).ok());
        const QPointer<MDict> before = &MDict::instance();
        AppFakes::resetSingletons();
        QVERIFY(before.isNull());
        QCOMPARE(&ModelObjects::current(), objects.get());
        QVERIFY(!objects->find<MDict>());
        QCOMPARE(MDict::mainContent().size(), 1); // read again from the file
    }
};

TALLOWFEN_TEST_MAIN(ModelObjectsTest)
#include "tst_modelobjects.moc"
