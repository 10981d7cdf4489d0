/*
 * Tests StorageItemsModel, the table model over one string storage, against changes made through
 * the storage. These are new clips, duplicates, moves, removals, edits, a reload from disk and a
 * change of storage. Each test makes a fresh history storage of clippings in the shared registry
 * and a model over it, checked by QAbstractItemModelTester. copy() inserts a clip the way the
 * clipboard poll does. rows() renders each row as its name followed by its clip code, so row order
 * and numbering are compared together.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "model/StorageItemsModel.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"

#include <QAbstractItemModelTester>

class StorageItemsModelTest : public QObject
{
    Q_OBJECT

    AppFakes *m_fakes = nullptr;
    // Held here so cleanup() can release it before the fakes are deleted.
    StringStoragePtr m_history;
    StorageItemsModel *m_model = nullptr;

    StorageItemPtr clip(const QByteArray &text)
    {
        // Writes the text as a new clip file in the history storage's folder and returns the item.
        return StringsRegistry::createDescriptionWithStringData<StringDescription>(
            text, m_history->storagePath());
    }

    // A clip copied anew, as the clipboard poll records it.
    void copy(const QByteArray &text) { m_history->insertStringDescription(clip(text)); }

    // Each row as the clip table shows it: the name and the clip code.
    QStringList rows() const
    {
        QStringList shown;
        for (int row = 0; row < m_model->rowCount(); ++row)
            shown << m_model->index(row, StorageItemsModel::NameColumn).data().toString()
                    + m_model->index(row, StorageItemsModel::CidColumn).data().toString();
        return shown;
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init()
    {
        m_fakes = new AppFakes;
        // Made before the model and handed to it only after the tester is in place, so the tester
        // also checks the switch to this storage.
        m_history = StorageRegistry::sharedRegistry().createStorageWithName(
            StorageRegistry::HistoryName, StringStorage::ClippingsType);
        m_model = new StorageItemsModel;
        new QAbstractItemModelTester(
            m_model, QAbstractItemModelTester::FailureReportingMode::QtTest, m_model);
        m_model->setStorage(m_history);
    }

    void cleanup()
    {
        delete m_model;
        m_history.reset();
        delete m_fakes;
    }

    void aNewClipIsARowAtTheTopAndTheSelectionStays()
    {
        copy("first");
        copy("second");
        const QPersistentModelIndex selected = m_model->index(1, StorageItemsModel::NameColumn);
        copy("third");
        // Each new clip goes to row 0 and the clip codes are renumbered from the top.
        QCOMPARE(rows(), (QStringList { "third;0", "second;1", "first;2" }));
        // The persistent index on "first" moved from row 1 to row 2.
        QCOMPARE(selected.row(), 2);
        QCOMPARE(selected.data().toString(), "first");
    }

    void aDuplicateMovesToTheTopWithItsSelection()
    {
        copy("old");
        copy("middle");
        copy("new");
        const QPersistentModelIndex selected = m_model->index(2, StorageItemsModel::NameColumn);
        const QPersistentModelIndex other = m_model->index(0, StorageItemsModel::NameColumn);
        // Matching "old" without regard to case, the older clip's row moves to the top with the
        // new text; the index on it follows to row 0 and the others shift down.
        copy("OLD");
        QCOMPARE(rows(), (QStringList { "OLD;0", "new;1", "middle;2" }));
        QCOMPARE(selected.row(), 0);
        QCOMPARE(other.row(), 1);
        // Model row 0 is the storage's first item.
        QCOMPARE(m_model->itemAt(0)->filePath(), m_history->storageDescription().first()->filePath());
    }

    void aCopyOfTheNewestClipTakesItsPlace()
    {
        copy("old");
        copy("new");
        const QPersistentModelIndex selected = m_model->index(0, StorageItemsModel::NameColumn);
        // The duplicate is already on top, so its row stays and only its text changes.
        copy("NEW");
        QCOMPARE(rows(), (QStringList { "NEW;0", "old;1" }));
        QCOMPARE(selected.row(), 0);
    }

    void movesAndRemovesKeepTheRowsInStep()
    {
        for (const char *text : { "d", "c", "b", "a" })
            copy(text);
        const QPersistentModelIndex c = m_model->index(2, StorageItemsModel::NameColumn);
        // Moves c from row 2 to the top; the persistent index on it follows.
        m_history->stringMoveTop(m_history->storageDescription().at(2), 2);
        QCOMPARE(rows(), (QStringList { "c;0", "a;1", "b;2", "d;3" }));
        QCOMPARE(c.row(), 0);

        // Removes the clip at row 1, which is a.
        m_history->removePastedClip(1);
        QCOMPARE(rows(), (QStringList { "c;0", "b;1", "d;2" }));
        m_history->removeStringDescription(m_history->storageDescription().first());
        QCOMPARE(rows(), (QStringList { "b;1", "d;2" })); // renumbered at the next change only
        // The removed first row was c, so the index on it becomes invalid.
        QVERIFY(!c.isValid());
        // Removing every string leaves the model empty.
        m_history->removeAllStrings();
        QCOMPARE(m_model->rowCount(), 0);
    }

    void anEditedItemShowsItsNewName()
    {
        copy("before");
        QCOMPARE(rows(), QStringList { "before;0" });
        QSignalSpy changed(m_model, &QAbstractItemModel::dataChanged);
        m_history->storageDescription().first().dynamicCast<StyledItem>()->setName(QString("after"));
        QCOMPARE(rows(), QStringList { "after;0" });
        // One edit gives exactly one dataChanged.
        QCOMPARE(changed.size(), 1);
    }

    void anItemInTwoStoragesChangesInBothLists()
    {
        copy("shared");
        const StringStoragePtr notes
            = StorageRegistry::sharedRegistry().createStorageWithName("Ideas", StringStorage::NotesType);
        // The same item object now sits in the notes storage too.
        notes->insertNoteDescription(m_history->storageDescription().first());
        StorageItemsModel notesModel;
        // A tester for the second model, on the stack, reporting through QtTest.
        QAbstractItemModelTester tester(&notesModel, QAbstractItemModelTester::FailureReportingMode::QtTest);
        notesModel.setStorage(notes);
        QCOMPARE(notesModel.index(0, StorageItemsModel::NameColumn).data().toString(), "shared");

        m_history->storageDescription().first().dynamicCast<StyledItem>()->setName(QString("renamed"));
        // The rename made through the history shows in the notes model, as both hold the same
        // item.
        QCOMPARE(notesModel.index(0, StorageItemsModel::NameColumn).data().toString(), "renamed");
        QCOMPARE(rows(), QStringList { "renamed;0" });
    }

    void aReloadShowsTheStorageReadFromDisk()
    {
        copy("kept");
        // The registry rebuilds its storages from disk, so the model keeps the old storage object
        // until it is set again.
        StorageRegistry::sharedRegistry().updateFromDisk();
        const StringStoragePtr reloaded
            = StorageRegistry::sharedRegistry().storagesWithType(StringStorage::ClippingsType).first();
        QVERIFY(reloaded != m_history);
        m_model->setStorage(reloaded);
        QCOMPARE(rows(), QStringList { "kept;0" });
        // ItemRole yields the item itself, here the reloaded storage's item, not the one first
        // copied.
        QCOMPARE(m_model->index(0, 0).data(StorageItemsModel::ItemRole).value<StorageItemPtr>(),
            reloaded->storageDescription().first());
        // An empty storage pointer leaves the model with no rows.
        m_model->setStorage({});
        QCOMPARE(m_model->rowCount(), 0);
    }

    void theClipColumnsShowTheClipFields()
    {
        // With this data type set, the clip inserted next shows "Text/URL" in its info column.
        m_history->setStoragDataType("public.utf8-plain-text");
        m_history->insertStringData("text", QVariantList { "text/plain" });
        // Five columns, one per shown field.
        QCOMPARE(m_model->columnCount(), 5);
        QCOMPARE(m_model->index(0, StorageItemsModel::ApplicationColumn).data().toString(),
            m_history->storageDescription().first()->application());
        QCOMPARE(m_model->index(0, StorageItemsModel::DateColumn).data().toString(),
            m_history->storageDescription().first()->date());
        QCOMPARE(m_model->index(0, StorageItemsModel::InfoColumn).data().toString(), "Text/URL");
    }

    void scriptsShowTheirNames()
    {
        const StringStoragePtr scripts
            = StorageRegistry::sharedRegistry().createStorageWithName("Shell", StringStorage::ScriptsType);
        // The model is set before the insert, so the row arrives through an insert signal.
        m_model->setStorage(scripts);
        scripts->insertScriptDescription(
            StringsRegistry::createDescriptionWithScript("echo hi", scripts->storagePath()));
        // The new script's row shows its text, "echo hi", as its name.
        QCOMPARE(m_model->index(0, StorageItemsModel::NameColumn).data().toString(), "echo hi");
    }
};

TALLOWFEN_TEST_MAIN(StorageItemsModelTest)
#include "tst_storageitemsmodel.moc"
