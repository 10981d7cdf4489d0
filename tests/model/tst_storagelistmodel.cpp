/*
 * Tests StorageListModel over the shared StorageRegistry, built for the notes type only, so
 * storages of other types that the registry creates or removes are expected never to appear. Each
 * test gets fresh AppFakes and a fresh model, and a QAbstractItemModelTester checks every signal
 * the model emits.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/StorageListModel.h"

#include <QAbstractItemModelTester>

class StorageListModelTest : public QObject
{
    Q_OBJECT

    AppFakes *m_fakes = nullptr;
    StorageListModel *m_groups = nullptr;

    static StorageRegistry &registry() { return StorageRegistry::sharedRegistry(); }

    // Reads each row's display text in row order, so a comparison checks both which storages are
    // listed and their order.
    QStringList names() const
    {
        QStringList shown;
        for (int row = 0; row < m_groups->rowCount(); ++row)
            shown << m_groups->index(row).data().toString();
        return shown;
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init()
    {
        m_fakes = new AppFakes;
        m_groups = new StorageListModel(registry(), StringStorage::NotesType);
        // Parented to the model, so deleting the model in cleanup deletes it too; it fails the
        // running test on any inconsistent row or data signal.
        new QAbstractItemModelTester(
            m_groups, QAbstractItemModelTester::FailureReportingMode::QtTest, m_groups);
    }

    void cleanup()
    {
        delete m_groups;
        delete m_fakes;
    }

    void groupsComeAndGoAmongOtherStorages()
    {
        registry().createStorageWithName("Group", StringStorage::NotesType);
        registry().createStorageWithName("Shell", StringStorage::ScriptsType);
        registry().createStorageWithName("Group", StringStorage::NotesType);
        // Taken while the rows are Group and Group1, so it follows Group1 through the removals
        // below.
        const QPersistentModelIndex second = m_groups->index(1);
        registry().createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
        registry().createStorageWithName("Group", StringStorage::NotesType);
        QCOMPARE(names(), (QStringList { "Group", "Group1", "Group2" }));

        registry().removeStorageWithName("Group", StringStorage::NotesType);
        registry().removeStorageWithName("Shell", StringStorage::ScriptsType);
        QCOMPARE(names(), (QStringList { "Group1", "Group2" }));
        // The persistent index moves from 1 to 0 only if removing Group is reported as a row
        // removal.
        QCOMPARE(second.row(), 0);
        QCOMPARE(m_groups->storageAt(0), registry().storageWithName("Group1", StringStorage::NotesType));
        QCOMPARE(m_groups->index(1).data(StorageListModel::StorageRole).value<StringStoragePtr>(),
            registry().storageWithName("Group2", StringStorage::NotesType));
    }

    void aRenamedGroupIsKeptOnDisk()
    {
        const StringStoragePtr group = registry().createStorageWithName("Group", StringStorage::NotesType);
        QSignalSpy changed(m_groups, &QAbstractItemModel::dataChanged);
        registry().renameStorage(group, "Shopping");
        QCOMPARE(names(), QStringList { "Shopping" });
        QCOMPARE(changed.size(), 1);

        // After the registry rereads its storages the new name is still there, though row 0 now
        // holds a different storage object.
        registry().updateFromDisk();
        QCOMPARE(names(), QStringList { "Shopping" });
        QVERIFY(m_groups->storageAt(0) != group);
    }

    void aNewRegistryLeavesTheListEmpty()
    {
        registry().createStorageWithName("Group", StringStorage::NotesType);
        StorageRegistry::resetForTesting();
        QCOMPARE(m_groups->rowCount(), 0);
    }
};

TALLOWFEN_TEST_MAIN(StorageListModelTest)
#include "tst_storagelistmodel.moc"
