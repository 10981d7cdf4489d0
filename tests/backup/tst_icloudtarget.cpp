/*
 * Exercises the iCloud backup target against an in-memory record store: backUp writes records of
 * four types (shortcuts, clips, notes, scripts), each holding a keyed-archived dictionary, and a
 * RestoreRunner reads them back through the target that init hands it. Each test starts from the
 * same live data written by writeLiveData. It backs up through the CloudFixture completion helper,
 * changes live state, then restores and checks the one alert that ends the restore. Tests also
 * read m_store's records directly, or plant records and refusals in it, to check what a backup
 * wrote and how a restore copes with bad records.
 */
#include "AppFakes.h"
#include "BackupChoices.h"
#include "ClipHistory.h"
#include "CloudFixture.h"
#include "FakeBackupTarget.h"
#include "InMemoryRecordStore.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "backup/ICloudDictionaries.h"
#include "backup/ICloudTarget.h"
#include "backup/RestoreRunner.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/KeyedUnarchiver.h"
#include "model/MDict.h"
#include "model/NoteDescription.h"
#include "model/StorageRegistry.h"
#include "model/StringsRegistry.h"
#include "platform/fake/FakeAlerts.h"

#include <QDir>

using namespace BackupChoices;

namespace {

// Shorthand for the shared registry, which writeLiveData fills and every assertion reads.
StorageRegistry &registry()
{
    return StorageRegistry::sharedRegistry();
}

// Wraps the text in a StringDescription whose path lies under the storage's folder, then inserts
// it. addNote below does the same with a NoteDescription.
void addClip(const StringStoragePtr &storage, const QByteArray &text)
{
    storage->insertStringDescription(
        StringsRegistry::createDescriptionWithStringData<StringDescription>(text, storage->storagePath()));
}

void addNote(const StringStoragePtr &storage, const QByteArray &text)
{
    storage->insertNoteDescription(
        StringsRegistry::createDescriptionWithStringData<NoteDescription>(text, storage->storagePath()));
}

// Collects the names of a storage's items in storage order. Styled items give their name converted
// to plain text and scripts give their name. An unnamed item gives an empty string, and items of
// any other kind are skipped.
QStringList itemNames(const StringStoragePtr &storage)
{
    QStringList names;
    for (const StorageItemPtr &item : storage->storageDescription()) {
        if (const auto note = item.dynamicCast<StyledItem>())
            names << note->name().value_or(PlainOrStyledText(QString())).convertToString();
        else if (const auto script = item.dynamicCast<ScriptDescription>())
            names << script->name().value_or(QString());
    }
    return names;
}

// Names of every storage of the given type, in the order the registry returns them.
QStringList storageNames(const QString &type)
{
    QStringList names;
    for (const StringStoragePtr &storage : registry().storagesWithType(type))
        names << storage->storageName();
    return names;
}

// Turns a record's data back into the dictionary it holds. A record without data is unarchived
// from an empty byte array. A failed unarchive gives an empty OrderedDict, so assertions then see
// missing keys.
OrderedDict dictionaryOf(const ICloudRecordStore::Record &record)
{
    const Result<QVariant> root = KeyedUnarchiver::unarchiveObject(record.data.value_or(QByteArray()));
    return root ? root->value<OrderedDict>() : OrderedDict();
}

// Binary keyed archive of a value, in the form a record's data takes; the result is dereferenced
// directly.
QByteArray archived(const QVariant &value)
{
    return *KeyedArchiver::archivedData(value, KeyedArchiver::Form::Binary);
}

// A scripts record of one script whose folder and file are the given paths.
OrderedDict scriptType(const QString &storagePath, const QString &filePath)
{
    OrderedDict script;
    script.insert(StorageItem::FilePathKey, filePath);
    script.insert(ScriptDescription::LanguageTypeKey, QStringLiteral("Shell"));
    script.insert(StringsRegistry::DictionaryNameKey, QStringLiteral("restored"));
    script.insert(ICloudDictionaries::ScriptKey, QStringLiteral("echo restored"));
    OrderedDict storage;
    storage.insert(ICloudDictionaries::StorageNameKey, QStringLiteral("Odd"));
    storage.insert(ICloudDictionaries::StoragePathKey, storagePath);
    storage.insert(ICloudDictionaries::StorageTypeKey, StringStorage::ScriptsType);
    // The script dictionary is the storage's only item, so a restore can create at most one item
    // in the storage "Odd".
    storage.insert(ICloudDictionaries::ItemsKey, QVariantList { QVariant::fromValue(script) });
    return storage;
}

} // namespace

// The iCloud target against a database in memory: what its records hold, how a
// backup replaces the records before it, and how a restore brings them back
// through the restore's safety road.
class ICloudTargetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Tests read its records directly, add hand-made records with add, and set refusedRecord and
    // refusal to make a write fail.
    InMemoryRecordStore m_store;
    std::unique_ptr<ICloudTarget> m_target;
    FakeBackupSheet m_sheet;
    BackupCoordinator m_coordinator;
    // Built in init after the live data, with a lookup that returns m_target whatever target kind
    // is asked for.
    std::unique_ptr<RestoreRunner> m_restorer;

    // Live data: a group with "addr" and a root shortcut "morning"; clips "one" then "two"; the notes
    // group "Ideas" with "first" then "second"; the script type "Shell" with "greet".
    static void writeLiveData()
    {
        // Two top-level nodes, which the restore tests expect to read back as "Group" and
        // "morning".
        MDict::instance().setMyShortcuts(ShortcutNodeList {
            ShortcutSamples::group(0, {}, { ShortcutSamples::shortcut("addr", QString("a")) }),
            ShortcutSamples::shortcut("morning", QString("Good morning")) });
        const StringStoragePtr history
            = registry().createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
        // Added "one" then "two"; the clip records start with "two", so the later clip's record
        // comes first.
        addClip(history, "one");
        addClip(history, "two");
        const StringStoragePtr ideas = registry().createStorageWithName("Ideas", StringStorage::NotesType);
        addNote(ideas, "first");
        addNote(ideas, "second");
        const StringStoragePtr shell = registry().createStorageWithName("Shell", StringStorage::ScriptsType);
        // The script text holds escaped bytes above 0x7F; later comparisons read them back through
        // QString::fromUtf8, so the text must survive the backup byte for byte.
        auto script = StringsRegistry::createDescriptionWithScript("echo h\xc3\xa9llo", shell->storagePath());
        script->setName(QStringLiteral("greet"));
        script->setLanguageType(QStringLiteral("Shell"));
        shell->insertScriptDescription(script);
    }

    // Runs one backUp to completion through CloudFixture::answerOf and returns its Answer, whose
    // success and error fields the tests check.
    CloudFixture::Answer backUp(BackupItem::Kind item)
    {
        return CloudFixture::answerOf([&](CloudFixture::Completion done) { m_target->backUp(item, done); });
    }

    void restore()
    {
        // The restore ends with exactly one alert; waiting up to 20 seconds for it lets the tests
        // compare its text straight after.
        m_restorer->restorebackupNow();
        QTRY_COMPARE_WITH_TIMEOUT(m_fakes->alerts->titlesAndTexts().size(), 1, 20'000);
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        m_store = InMemoryRecordStore();
        m_target = std::make_unique<ICloudTarget>(m_store);
        // Live data is written after the target is built and before any test body, so every test
        // backs up the same contents.
        writeLiveData();
        m_restorer = std::make_unique<RestoreRunner>(
            m_coordinator, m_sheet, [this](BackupTarget::Kind) -> BackupTarget * { return m_target.get(); });
        // Every test starts with a manual schedule, the iCloud target, and both item kinds chosen.
        // Tests that restore only storages narrow this with chooseItems before restoring.
        chooseSchedule(BackupSchedule::Manual);
        chooseTarget(BackupTarget::ICloud);
        chooseItems({ BackupItem::Shortcuts, BackupItem::Storages });
    }
    void cleanup()
    {
        // Released in reverse order of use: the restorer goes before the fakes it ran against.
        m_restorer.reset();
        m_fakes.reset();
    }

    // Two backups fill the record types: one shortcut record per top-level node (2), one record
    // per clip (2), and a notes and a scripts record whose items sit under "mutabledescription".
    void theRecordsHoldTheFourDictionaries()
    {
        QVERIFY(backUp(BackupItem::Shortcuts).success);
        QVERIFY(backUp(BackupItem::Storages).success);
        QCOMPARE(m_store.records.value(ICloudTarget::ShortcutsType).size(), 2);
        QCOMPARE(m_store.records.value(ICloudTarget::ClipsType).size(), 2);
        const OrderedDict clip = dictionaryOf(m_store.records.value(ICloudTarget::ClipsType).first());
        // A clip dictionary keeps an absolute file path inside the storages folder. It also keeps
        // the clip's text as styled-text data.
        QVERIFY(clip.value("filePath").toString().startsWith(StorageRegistry::storagesPath()));
        QCOMPARE(StringsRegistry::styledTextFromData(clip.value("string").toByteArray())->string(), "two");
        QVERIFY(clip.contains("isAttributed") && clip.contains("name") && clip.contains("dateModified"));
        const OrderedDict notes = dictionaryOf(m_store.records.value(ICloudTarget::NotesType).value(0));
        QCOMPARE(notes.value("storageName").toString(), "Ideas");
        QCOMPARE(notes.value("storageType").toString(), StringStorage::NotesType);
        QVERIFY(!notes.contains("storagDataType"));
        // Both notes, "first" and "second", are inside the one notes record.
        QCOMPARE(notes.value("mutabledescription").toList().size(), 2);
        const OrderedDict scripts = dictionaryOf(m_store.records.value(ICloudTarget::ScriptsType).value(0));
        const OrderedDict script = scripts.value("mutabledescription").toList().value(0).value<OrderedDict>();
        QCOMPARE(script.value("script").toString(), QString::fromUtf8("echo h\xc3\xa9llo"));
        QCOMPARE(script.value("name").toString(), "greet");
        QCOMPARE(script.value("languageType").toString(), "Shell");
    }

    void theFourDictionariesComeBack()
    {
        QVERIFY(backUp(BackupItem::Shortcuts).success);
        QVERIFY(backUp(BackupItem::Storages).success);
        // After the backup, live state is changed on purpose: an extra shortcut, "Ideas" removed
        // and a new notes storage "Later". The restore must undo these changes, not merge with
        // them.
        MDict::instance().insertNode(ShortcutSamples::shortcut("later", QString("x")), nullptr, 0);
        // Ideas' folder path is taken before the removal, so the test can check afterwards that
        // the folder is still on disk.
        const QString ideasFolder
            = registry().storagesWithType(StringStorage::NotesType).first()->storagePath();
        registry().removeStorageWithName("Ideas", StringStorage::NotesType);
        registry().createStorageWithName("Later", StringStorage::NotesType);
        restore();
        QCOMPARE(m_fakes->alerts->titlesAndTexts(), QStringList(": Finished restoring from iCloud"));
        // The restore replaces the shortcut tree, so the shortcut "later" inserted after the
        // backup is gone.
        QCOMPARE(ShortcutSamples::names(MDict::mainContent()), QStringList({ "Group", "morning" }));
        // Each restored item goes on top: the notes come back in reverse, the folders replaced stay.
        QCOMPARE(storageNames(StringStorage::NotesType), QStringList("Ideas"));
        QCOMPARE(itemNames(registry().storagesWithType(StringStorage::NotesType).first()),
            QStringList({ "first", "second" }));
        QVERIFY(QFileInfo(ideasFolder).isDir());
        // The "Later" storage is no longer listed, but its folder is left on disk.
        QVERIFY(QFileInfo(StorageRegistry::storagesPath() + "/Later").isDir());
        const StringStoragePtr shell = registry().storagesWithType(StringStorage::ScriptsType).value(0);
        QVERIFY(shell);
        QCOMPARE(itemNames(shell), QStringList("greet"));
        const auto script = shell->storageDescription().first().dynamicCast<ScriptDescription>();
        QCOMPARE(script->script(), QString::fromUtf8("echo h\xc3\xa9llo"));
        // The restored script's file lands in a subfolder of the storages folder named after its
        // storage, "Shell".
        QCOMPARE(QFileInfo(script->filePath()).path(), StorageRegistry::storagesPath() + "/Shell");
    }

    // The history is emptied and one live clip added. The two backed-up clips come back ahead of
    // it, in the order they were first added, both in memory and on disk.
    void theClipsComeBackOnTopOfTheLiveOnes()
    {
        QVERIFY(backUp(BackupItem::Storages).success);
        ClipHistory::history()->removeAllStrings();
        addClip(ClipHistory::history(), "live");
        chooseItems({ BackupItem::Storages });
        restore();
        QCOMPARE(ClipHistory::texts(), QStringList({ "one", "two", "live" }));
        QCOMPARE(ClipHistory::textsOnDisk(), QStringList({ "one", "two", "live" }));
    }

    void aFilteredTabStillWritesEveryGroup()
    {
        // A predicate matching only "morning" is active during the backup. The records still hold
        // both top-level nodes, so the backup reads the whole tree.
        MDict::setPredicate(SearchPredicate::contains("morning", SearchPredicate::Fields::NameOrExpansion));
        QVERIFY(backUp(BackupItem::Shortcuts).success);
        // Cleared before the assertions, so a failing QCOMPARE, which returns early, cannot leave
        // the filter set.
        MDict::setPredicate(SearchPredicate::noFilter());
        QStringList names;
        for (const ICloudRecordStore::Record &record : m_store.records.value(ICloudTarget::ShortcutsType))
            names << dictionaryOf(record).value("name").toString();
        QCOMPARE(names, QStringList({ "Group", "morning" }));
    }

    void aFailedWriteKeepsTheRecordsBefore()
    {
        QVERIFY(backUp(BackupItem::Storages).success);
        const QStringList before = m_store.names(ICloudTarget::ClipsType);
        addClip(ClipHistory::history(), "three");
        m_store.refusedRecord = 1;
        m_store.refusal = QStringLiteral("record too large");
        // The refusal set on the store makes this backup fail, and the store's refusal text comes
        // back as the backup's error.
        const CloudFixture::Answer failed = backUp(BackupItem::Storages);
        QVERIFY(!failed.success);
        QCOMPARE(failed.error, QStringLiteral("record too large"));
        // Only the prefix is compared: the clip records of the first backup must still lead the
        // list, whatever the failed attempt left after them.
        QCOMPARE(m_store.names(ICloudTarget::ClipsType).mid(0, before.size()), before);
        // A backup that succeeds again leaves only its own records.
        m_store.refusedRecord.reset();
        QVERIFY(backUp(BackupItem::Storages).success);
        // Three is the live clip count after "three" was added: one record per clip now.
        QCOMPARE(m_store.records.value(ICloudTarget::ClipsType).size(), 3);
    }

    // Each row plants a scripts record with the given folder and file path. restoredAt is where
    // the file should end up, relative to the storages folder. An empty restoredAt means the item
    // is refused. For example, "/etc" with "/etc/x" gives "etc/x" under the storages folder, while
    // a folder ending in ".." or "/", or a file named "." or "..", gives nothing.
    void aScriptIsRestoredInsideTheStoragesFolder_data()
    {
        QTest::addColumn<QString>("storagePath");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QString>("restoredAt");
        QTest::newRow("absolute paths") << "/etc"
                                        << "/etc/x"
                                        << "etc/x";
        QTest::newRow("relative") << "Shell"
                                  << "x"
                                  << "Shell/x";
        QTest::newRow("folder ..") << "/a/.."
                                   << "/a/x"
                                   << "";
        QTest::newRow("folder without a name") << "/a/Shell/"
                                               << "/a/x"
                                               << "";
        QTest::newRow("file .") << "/a/Shell"
                                << "/a/Shell/."
                                << "";
        QTest::newRow("file ..") << "/a/Shell"
                                 << "/a/Shell/.."
                                 << "";
    }

    void aScriptIsRestoredInsideTheStoragesFolder()
    {
        QFETCH(QString, storagePath);
        QFETCH(QString, filePath);
        QFETCH(QString, restoredAt);
        // No backup runs in this test, so the store holds only this one scripts record.
        m_store.add(
            ICloudTarget::ScriptsType, archived(QVariant::fromValue(scriptType(storagePath, filePath))));
        chooseItems({ BackupItem::Storages });
        if (restoredAt.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("names no (folder|file)"));
        restore();
        QCOMPARE(m_fakes->alerts->titlesAndTexts(), QStringList(": Finished restoring from iCloud"));
        // Whatever the row, nothing may be written at the absolute path /etc/x.
        QVERIFY(!QFileInfo::exists("/etc/x"));
        const StringStoragePtr odd = registry().storageWithName("Odd", StringStorage::ScriptsType);
        // A missing storage or an empty one gives a null item, which compares as an empty path.
        const StorageItemPtr script = odd ? odd->storageDescription().value(0) : nullptr;
        QCOMPARE(script ? script->filePath() : QString(),
            restoredAt.isEmpty() ? QString() : StorageRegistry::storagesPath() + "/" + restoredAt);
        if (script)
            QCOMPARE(script.dynamicCast<ScriptDescription>()->script(), QString("echo restored"));
    }

    void aRecordWithoutADictionaryIsLeftOut()
    {
        QVERIFY(backUp(BackupItem::Storages).success);
        // One record without data and one archiving a list instead of a dictionary are each
        // skipped with their own warning. The restore still finishes, and it brings back only the
        // backed-up "Ideas" storage.
        m_store.add(ICloudTarget::NotesType, std::nullopt);
        m_store.add(ICloudTarget::NotesType, archived(QVariantList { 1 }));
        chooseItems({ BackupItem::Storages });
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("holds no dictionary and is left out: no data"));
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("holds no dictionary and is left out: another value"));
        restore();
        QCOMPARE(m_fakes->alerts->titlesAndTexts(), QStringList(": Finished restoring from iCloud"));
        QCOMPARE(storageNames(StringStorage::NotesType), QStringList("Ideas"));
    }
};

TALLOWFEN_TEST_MAIN(ICloudTargetTest)
#include "tst_icloudtarget.moc"
