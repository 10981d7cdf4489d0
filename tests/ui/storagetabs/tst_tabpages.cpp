/*
 * Checks the storage tab pages and the shortcuts tab page against the shared registry and
 * dictionary. Each clips, notes or scripts page lists only the storages of its own type. Selecting
 * a row by index points the items model at that storage, and an index past the rows clears it. The
 * shortcuts page's proxy sits over its tree model and follows a new shortcut list. Fresh app and
 * engine objects are built before each test and destroyed after it, engine first.
 */
#include "AppFakes.h"
#include "FakeEngine.h"
#include "TestMain.h"
#include "model/MDict.h"
#include "model/ShortcutTreeModel.h"
#include "model/StorageItemsModel.h"
#include "model/StorageListModel.h"
#include "model/StorageRegistry.h"
#include "model/StringStorage.h"
#include "ui/shortcuts/ShortcutsTabPage.h"
#include "ui/storagetabs/ClipsTabPage.h"
#include "ui/storagetabs/NotesTabPage.h"
#include "ui/storagetabs/ScriptsTabPage.h"
#include "ui/storagetabs/StorageTabModels.h"

#include <QSortFilterProxyModel>

class TabPagesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    std::unique_ptr<FakeEngine> m_engine;

    // Builds a page of the given type into the caller's owning pointer, so the three page types
    // can share one variable, and returns that page's models. The reference stays valid only while
    // the pointer keeps the page alive.
    template<class Page, class... Args>
    static StorageTabModels &modelsOf(std::unique_ptr<QWidget> &page, Args &...args)
    {
        page = std::make_unique<Page>(args...);
        return static_cast<Page *>(page.get())->models();
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_engine = std::make_unique<FakeEngine>();
    }
    void cleanup()
    {
        m_engine.reset();
        m_fakes.reset();
    }

    void storagePagesListTheStoragesOfTheirType_data()
    {
        QTest::addColumn<QString>("type");
        QTest::newRow("clips") << StringStorage::ClippingsType;
        QTest::newRow("notes") << StringStorage::NotesType;
        QTest::newRow("scripts") << StringStorage::ScriptsType;
    }

    void storagePagesListTheStoragesOfTheirType()
    {
        QFETCH(QString, type);
        std::unique_ptr<QWidget> page;
        // Only the clips page takes the engine; the notes and scripts pages are built with no
        // arguments.
        StorageTabModels &models = type == StringStorage::ClippingsType
            ? modelsOf<ClipsTabPage>(page, m_engine->engine)
            : type == StringStorage::NotesType ? modelsOf<NotesTabPage>(page)
                                               : modelsOf<ScriptsTabPage>(page);
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        registry.createStorageWithName("First", type);
        const StringStoragePtr second = registry.createStorageWithName("Second", type);
        // A storage of another type (scripts for the notes row, notes otherwise) proves the
        // filtering: three storages exist, but only two are listed.
        registry.createStorageWithName("Other",
            type == StringStorage::NotesType ? StringStorage::ScriptsType : StringStorage::NotesType);
        QCOMPARE(models.storages().rowCount(), 2);
        // Row 1 is the second storage of this type, which is why the compare below expects Second.
        models.selectStorage(1);
        QCOMPARE(models.items().storage(), second);
        QCOMPARE(models.proxy().sourceModel(), &models.items());
        // Index 5 is past both rows, so the items model is left with a null storage.
        models.selectStorage(5);
        QCOMPARE(models.items().storage(), StringStoragePtr());
    }

    void shortcutsPageShowsTheShortcutTree()
    {
        ShortcutsTabPage page;
        ShortcutNodeList roots = MDict::mainContent();
        // One extra group is added to the main content after the page was built, so the proxy's
        // row count must follow the new list.
        roots.append(ShortcutNode::create(ShortcutTreeNode::nodeDataGroup("Group", 0, {})));
        MDict::instance().setMyShortcuts(roots);
        QCOMPARE(page.proxy().sourceModel(), &page.model());
        QCOMPARE(page.proxy().rowCount(), roots.size());
    }
};

TALLOWFEN_TEST_MAIN(TabPagesTest)
#include "tst_tabpages.moc"
