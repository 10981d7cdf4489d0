/*
 * Checks RegistryStoredItems against storages that StorageRegistry creates on disk: clip history
 * read by position with the newest first, notes found by exact name across notes storages, and
 * scripts found by name across scripts storages. Each test gets a fresh AppFakes in init, which
 * cleanup releases. The single m_items object exists before any storage is made, and its answers
 * follow storages created later, so it reads the registry when it is queried.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "engine/RegistryStoredItems.h"
#include "model/NoteDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"

// The items that typed words reach, read from real storages on disk.
class RegistryStoredItemsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Shared by all tests; none of them rebuilds it.
    RegistryStoredItems m_items;

    static StorageRegistry &registry() { return StorageRegistry::sharedRegistry(); }

    template<class Item>
    static QSharedPointer<Item> textItem(
        const StringStoragePtr &storage, const QString &text, const QString &name)
    {
        // Builds a description of the requested type holding the UTF-8 text for the given storage
        // and sets its name; the caller decides where to insert it.
        auto item
            = StringsRegistry::createDescriptionWithStringData<Item>(text.toUtf8(), storage->storagePath());
        item->setName(PlainOrStyledText(name));
        return item;
    }

    // Unlike textItem, inserts the script straight into the storage.
    static void addScript(
        const StringStoragePtr &storage, const QString &name, const QString &language, const QString &script)
    {
        auto item = StringsRegistry::createDescriptionWithScript(script.toUtf8(), storage->storagePath());
        item->setName(name);
        item->setLanguageType(language);
        storage->insertScriptDescription(item);
    }

private slots:
    void init()
    {
        // Hides the model's debug output for the run.
        QLoggingCategory::setFilterRules("tallowfen.model.debug=false");
        m_fakes = std::make_unique<AppFakes>();
    }
    void cleanup() { m_fakes.reset(); }

    // A notes storage is not clip history, so both queries give nullopt rather than a count of
    // zero.
    void noClipHistory()
    {
        registry().createStorageWithName("Work", StringStorage::NotesType);
        QCOMPARE(m_items.clipCount(), std::nullopt);
        QCOMPARE(m_items.clipText(0), std::nullopt);
    }

    void clipsByPositionNewestFirst()
    {
        const StringStoragePtr history
            = registry().createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
        // Inserted oldest first, so position 0 is the last one inserted.
        for (const QString text : { "oldest", "middle", "newest" })
            history->insertStringDescription(textItem<StringDescription>(history, text, text));
        QCOMPARE(m_items.clipCount(), std::optional<qsizetype>(3));
        QCOMPARE(m_items.clipText(0)->string(), QString("newest"));
        QCOMPARE(m_items.clipText(2)->string(), QString("oldest"));
        // A position equal to the count is out of range and gives nullopt.
        QCOMPARE(m_items.clipText(3), std::nullopt);
        // Position 1 is "middle", leaving "newest" and "oldest".
        m_items.removePastedClip(1);
        QCOMPARE(m_items.clipCount(), std::optional<qsizetype>(2));
        QCOMPARE(m_items.clipText(1)->string(), QString("oldest"));
        // Checks the cid of the description now at storage index 1 after the removal.
        QCOMPARE(history->storageDescription().at(1)->cid(), QString(";1"));
    }

    void firstNoteOfTheNameOverTheNotesStorages()
    {
        const StringStoragePtr first = registry().createStorageWithName("First", StringStorage::NotesType);
        const StringStoragePtr second = registry().createStorageWithName("Second", StringStorage::NotesType);
        // "Second" receives its memo first, yet the memo in "First", the storage created first, is
        // the one found.
        second->insertNoteDescription(textItem<NoteDescription>(second, "from the second", "memo"));
        first->insertNoteDescription(textItem<NoteDescription>(first, "from the first", "memo"));
        first->insertNoteDescription(textItem<NoteDescription>(first, "other", "other"));
        QCOMPARE(m_items.noteNamed("memo")->string(), QString("from the first"));
        // The name match is case-sensitive.
        QCOMPARE(m_items.noteNamed("Memo"), std::nullopt);
        // A clip copied into a notes storage counts as a note there, but the clip history holds no notes.
        const StringStoragePtr history
            = registry().createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
        const auto clip = textItem<StringDescription>(history, "clip text", "clipname");
        history->insertStringDescription(clip);
        QCOMPARE(m_items.noteNamed("clipname"), std::nullopt);
        // The same clip description goes into a notes storage and is then found as a note.
        second->insertNoteDescription(clip);
        QCOMPARE(m_items.noteNamed("clipname")->string(), QString("clip text"));
    }

    void firstScriptOfTheNameOverTheScriptsStorages()
    {
        const StringStoragePtr shell = registry().createStorageWithName("Shell", StringStorage::ScriptsType);
        const StringStoragePtr python
            = registry().createStorageWithName("Python", StringStorage::ScriptsType);
        addScript(python, "sx", "Python", "print('py')");
        // The Python script is added first, but the "Shell" storage was created first and its
        // script wins.
        addScript(shell, "sx", "Shell", QString::fromUtf8("echo 'é'"));
        const auto script = m_items.scriptNamed("sx");
        QVERIFY(script);
        QCOMPARE(script->languageType, QString("Shell"));
        QCOMPARE(script->script, QString::fromUtf8("echo 'é'"));
        // A name with no script gives nullopt.
        QCOMPARE(m_items.scriptNamed("nothing"), std::nullopt);
    }
};

TALLOWFEN_TEST_MAIN(RegistryStoredItemsTest)
#include "tst_registrystoreditems.moc"
