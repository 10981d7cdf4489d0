/*
 * Tests StorageRegistry: unique names and safe folder names, archiving storages and reading them
 * back, recovering from a damaged archive, reading in the background while the user edits,
 * numbering new item files, and following storages whose folder has moved. Each test starts from
 * fresh AppFakes. reloaded() resets the singletons so that the next registry() reads everything
 * from disk, as at a new start. The helpers in the anonymous namespace build a long history and
 * compare file paths and clip numbers.
 */
#include "AppFakes.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "foundation/AppFolders.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"
#include "model/NoteDescription.h"
#include "model/ScriptStorage.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"

#include <QDir>
#include <QScopeGuard>

// Registered so the enum can be a column of a data-driven test and be read back with QFETCH;
// EarlyEdit below is registered for the same reason.
Q_DECLARE_METATYPE(KeyedArchiver::Form)

namespace {

// Builds the path a storage folder or file is expected to have, so that assertions do not spell
// out the storages folder.
QString storagesFolder(const QString &name)
{
    return QDir(StorageRegistry::storagesPath()).filePath(name);
}

// Makes the parent folder first. QVERIFY returns only from this helper, so after a failed open the
// caller goes on, with the failure already recorded.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Lists plain files only, so storage folders are not counted: what remains is the archive and any
// copy set aside beside it.
QStringList filesBesideTheArchive()
{
    return QDir(StorageRegistry::storagesPath()).entryList(QDir::Files);
}

// Copies recursively, hidden entries included, and stops at the first entry that fails;
// QFile::copy does not overwrite, so the target should not hold those names yet.
bool copyFolder(const QString &from, const QString &to)
{
    if (!QDir().mkpath(to))
        return false;
    const QDir source(from);
    for (const QFileInfo &entry :
        source.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = QDir(to).filePath(entry.fileName());
        if (!(entry.isDir() ? copyFolder(entry.filePath(), target) : QFile::copy(entry.filePath(), target)))
            return false;
    }
    return true;
}

// Gives an empty array when the file cannot be opened, so a missing archive compares equal to
// empty bytes.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A history of more clips than a read in the background hands over first, in the archive (the clips'
// files are not needed to read it); the clips' file paths, newest first.
QStringList writeLongHistory()
{
    StorageRegistry &registry = StorageRegistry::sharedRegistry();
    const auto history = registry.createStorageWithName("History", StringStorage::ClippingsType);
    // Three more clips than the first batch, so a background read has exactly three older rows
    // left to append once the newest ones are shown.
    const qsizetype count = StorageRegistry::FirstItems + 3;
    QList<StorageItemPtr> clips;
    QStringList paths;
    for (qsizetype i = 0; i < count; ++i) {
        auto clip = QSharedPointer<StringDescription>::create();
        // Numbers run downward: the first clip, the newest, is named (FirstItems + 2).rtfd and the
        // last one 0.rtfd.
        clip->setFilePath(QDir(history->storagePath()).filePath(QString("%1.rtfd").arg(count - 1 - i)));
        clips << clip;
        paths << clip->filePath();
    }
    history->replaceItems(clips);
    // Flushed so the archive is on disk before the caller resets the registry and reads it again.
    registry.flush();
    return paths;
}

// Forgets the registry and starts reading the archive in the background, as the program's start does.
void startReadingInBackground()
{
    // Reset first, so the registry that loadInBackground prepares is a new one; startLoading is a
    // separate step, and one test calls only loadInBackground.
    AppFakes::resetSingletons();
    StorageRegistry::loadInBackground();
    StorageRegistry::sharedRegistry().startLoading();
}

QStringList pathsOf(const StringStoragePtr &storage)
{
    QStringList paths;
    for (const StorageItemPtr &item : storage->storageDescription())
        paths << item->filePath();
    return paths;
}

// Clips are numbered by position, the newest ";0".
void verifyNumberedByPosition(const StringStoragePtr &history)
{
    // Checks every position, so a gap or a shifted number left by an edit during a background read
    // fails the test.
    const QList<StorageItemPtr> &clips = history->storageDescription();
    for (qsizetype i = 0; i < clips.size(); ++i)
        QCOMPARE(clips.at(i)->cid(), StringStorage::CidFormat.arg(i));
}

// What the user does while the older clips of a long history are still being read.
enum class EarlyEdit { NewClip, RemovedClip, ClearedHistory, NewStorage };

} // namespace

Q_DECLARE_METATYPE(EarlyEdit)

class StorageRegistryTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    StorageRegistry &registry() { return StorageRegistry::sharedRegistry(); }

    // Forgets the registry in memory and reads it from disk again, as at a new start.
    StorageRegistry &reloaded()
    {
        AppFakes::resetSingletons();
        return registry();
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    // Each test gets its own fakes; cleanup destroys them before the next test makes new ones.
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void aMissingArchiveGivesAnEmptyRegistry()
    {
        // Asking for the storages alone does not create the archive file.
        QVERIFY(registry().storages().isEmpty());
        QVERIFY(!QFile::exists(StorageRegistry::dataPath()));
        QCOMPARE(StorageRegistry::dataPath(), storagesFolder("storages.dat"));
    }

    // Name suffixes count from 1 and are kept per type: a third clippings History becomes
    // History2, while a notes History keeps the plain name.
    void namesAreMadeUniqueWithinTheirType()
    {
        const auto history = registry().createStorageWithName("History", StringStorage::ClippingsType);
        const auto second = registry().createStorageWithName("History", StringStorage::ClippingsType);
        const auto third = registry().createStorageWithName("History", StringStorage::ClippingsType);
        const auto notes = registry().createStorageWithName("History", StringStorage::NotesType);
        QCOMPARE(second->storageName(), "History1");
        QCOMPARE(second->storagePath(), storagesFolder("History1"));
        QCOMPARE(third->storageName(), "History2");
        QCOMPARE(notes->storageName(), "History");
        // The folder follows the name alone, so a clippings storage and a notes storage of the
        // same name share one folder.
        QCOMPARE(notes->storagePath(), history->storagePath()); // the two share one folder
        QVERIFY(QFileInfo(storagesFolder("History1")).isDir());
        QCOMPARE(registry().storageWithName("History1", StringStorage::ClippingsType), second);
        QCOMPARE(registry().storagesWithType(StringStorage::ClippingsType),
            (QList<StringStoragePtr> { history, second, third }));
        // A scripts storage is expected to be made as a ScriptStorage, the subclass that carries
        // the popup flag.
        QVERIFY(!registry()
                     .createStorageWithName("Perl", StringStorage::ScriptsType)
                     .dynamicCast<ScriptStorage>()
                     .isNull());
    }

    void folderNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("folder");
        // "/" and NUL become "_"; a name that is only dots, or is empty, gets a "_" in front;
        // "../x" keeps its dots once its slash is replaced.
        QTest::newRow("climbing out") << "../x"
                                      << ".._x";
        QTest::newRow("a slash") << "a/b"
                                 << "a_b";
        QTest::newRow("NUL") << QString("a") + QChar(0) + "b"
                             << "a_b";
        QTest::newRow("empty") << ""
                               << "_";
        QTest::newRow("dot") << "."
                             << "_.";
        QTest::newRow("dot dot") << ".."
                                 << "_..";
        // 150 é become 100, and "a" followed by 60 emoji, two UTF-16 units each, becomes "a"
        // followed by 49: the cut never leaves half of a pair.
        QTest::newRow("long, cut between characters")
            << QString(150, QChar(0xE9)) << QString(100, QChar(0xE9));
        QTest::newRow("long, not inside a surrogate pair")
            << QString("a") + QString("😀").repeated(60) << QString("a") + QString("😀").repeated(49);
    }

    void folderNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, folder);
        QCOMPARE(StorageRegistry::folderNameFor(name), folder);
    }

    void aNameThatClimbsStaysInsideTheStoragesFolder()
    {
        const auto storage = registry().createStorageWithName("../x", StringStorage::NotesType);
        QCOMPARE(storage->storageName(), "../x");
        // The name stays as given, but its folder (.._x) lies directly inside the storages folder,
        // and nothing appears one level above it.
        QCOMPARE(QFileInfo(storage->storagePath()).canonicalPath(),
            QFileInfo(StorageRegistry::storagesPath()).canonicalFilePath());
        QVERIFY(!QFileInfo::exists(QDir(StorageRegistry::storagesPath()).filePath("../x")));
    }

    // A history of two clips, one of them also in a notes group, and a script type shown in the popup.
    void addStoragesOfEveryKind()
    {
        const auto history = registry().createStorageWithName("History", StringStorage::ClippingsType);
        history->insertStringData("first", QVariantList { "text/plain" });
        // Each insert goes to the front, so "second" ends at index 0 and "first" at index 1; that
        // is the clip the notes group takes below.
        history->insertStringData("second", {});
        const auto notes = registry().createStorageWithName("Ideas", StringStorage::NotesType);
        notes->insertNoteDescription(StringsRegistry::createDescriptionWithStringData<NoteDescription>(
            "a note", notes->storagePath()));
        // Inserted after the note, so in the notes group the clip is at index 0 and the note at
        // index 1.
        notes->insertNoteDescription(history->storageDescription().at(1)); // a clip copied to the notes
        const auto scripts = registry().createStorageWithName("DemoScripts", StringStorage::ScriptsType);
        scripts.dynamicCast<ScriptStorage>()->setShouldShowInPopup(true);
        scripts->insertScriptDescription(
            StringsRegistry::createDescriptionWithScript("echo", scripts->storagePath()));
    }

    void theArchiveBringsBackEveryStorageWithSharedItemsShared()
    {
        addStoragesOfEveryKind();
        const StringStoragePtr history = registry().storages().at(0);
        // Read back from disk, in the order the storages were created: History, Ideas,
        // DemoScripts.
        const QList<StringStoragePtr> back = reloaded().storages();
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0)->storageName(), "History");
        QCOMPARE(back.at(0)->storagePath(), history->storagePath());
        QCOMPARE(back.at(0)->storageType(), StringStorage::ClippingsType);
        QCOMPARE(back.at(0)->storageDescription().size(), 2);
        const StorageItemPtr first = back.at(0)->storageDescription().at(1);
        QCOMPARE(first->cid(), ";1");
        QCOMPARE(first->context(), QVariantList { "text/plain" });
        QCOMPARE(first.dynamicCast<StringDescription>()->string()->string(), "first");
        QCOMPARE(back.at(1)->storageDescription().size(), 2);
        // Compares pointers: the clip read for the notes group is the same object the history
        // holds, not an equal copy.
        QCOMPARE(back.at(1)->storageDescription().at(0), first); // one object in both storages
        QCOMPARE(back.at(1)->storageDescription().at(1)->className(), NoteDescription::ClassName);
        const auto scriptsBack = back.at(2).dynamicCast<ScriptStorage>();
        QVERIFY(scriptsBack && scriptsBack->shouldShowInPopup());
        QCOMPARE(
            scriptsBack->storageDescription().first().dynamicCast<ScriptDescription>()->script(), "echo");
    }

    // The registry writes its archive from copies made on another thread, streamed into the file: what
    // the file holds is what an archive of the storages themselves, made whole, holds.
    void theWrittenArchiveHoldsWhatTheStoragesArchiveTo()
    {
        addStoragesOfEveryKind();
        const StringStoragePtr history = registry().storages().at(0);
        // Fields the archive must carry beyond the text itself, set before the write so the
        // comparison covers them.
        history->storageDescription().at(0)->setApplication("Mousepad");
        history->storageDescription().at(0)->setInfo(StringStorage::TextInfo);
        history->storageDescription().at(1)->setDateModified(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
        registry().synchronize();
        registry().flush();

        QVariantList storages;
        for (const StringStoragePtr &storage : registry().storages())
            storages << storage->toArchivable();
        // The expected archive, built in one pass from the storages as they are now, to compare
        // with what the registry wrote to the file.
        const Result<QByteArray> whole = KeyedArchiver::archivedData(storages, KeyedArchiver::Form::Binary);
        QVERIFY(whole);
        const PropertyList::ReadResult written = PropertyList::readFile(StorageRegistry::dataPath());
        QVERIFY2(written.ok(), qPrintable(written.error));
        const PropertyList::ReadResult expected = PropertyList::fromData(*whole);
        QCOMPARE(written.value, expected.value);
        // Also the order of every dictionary's keys.
        const auto debugText = [](const QVariant &value) {
            QString text;
            QDebug(&text) << value;
            return text;
        };
        QCOMPARE(debugText(written.value), debugText(expected.value));
    }

    void aHistoryOfThousandsOfClipsComesBackInOrder()
    {
        // Large enough for an archive of several hundred kilobytes, written as it is encoded.
        const int count = 3000;
        const auto history = registry().createStorageWithName("History", StringStorage::ClippingsType);
        // Each insert goes to the front, so once read back, index at holds clip count - 1 - at:
        // index 0 is "clip 2999 ✓" and index 2999 is "clip 0 ✓".
        for (int i = 0; i < count; ++i)
            history->insertStringData(QString("clip %1 ✓").arg(i).toUtf8(), QVariantList { "text/plain" });

        const QList<StorageItemPtr> back = reloaded().storages().value(0)->storageDescription();
        QCOMPARE(back.size(), count);
        // Four positions, both ends and the middle, stand for the whole list.
        for (const int at : { 0, 1, count / 2, count - 1 }) {
            QCOMPARE(back.at(at)->cid(), history->storageDescription().at(at)->cid());
            QCOMPARE(back.at(at)->filePath(), history->storageDescription().at(at)->filePath());
            QCOMPARE(back.at(at)->context(), QVariantList { "text/plain" });
            QCOMPARE(back.at(at).dynamicCast<StringDescription>()->string()->string(),
                QString("clip %1 ✓").arg(count - 1 - at));
        }
    }

    void aDamagedArchiveIsMovedAside_data()
    {
        QTest::addColumn<QByteArray>("contents");
        // One row cannot be parsed at all; the other parses, but its top object is a string where
        // a list of storages is expected.
        QTest::newRow("not a property list") << QByteArray("damaged");
        QTest::newRow("no list of storages")
            << QByteArray("<?xml version=\"1.0\"?><plist version=\"1.0\"><string>x</string></plist>");
    }

    void aDamagedArchiveIsMovedAside()
    {
        QFETCH(QByteArray, contents);
        writeFile(StorageRegistry::dataPath(), contents);
        // The read is expected to warn with a message naming the archive; the test fails if that
        // warning is not seen.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("storages.dat"));

        QVERIFY(registry().storages().isEmpty());
        registry().createStorageWithName("History", StringStorage::ClippingsType);
        // The write after the new storage comes later, so the test waits until two files are
        // there: the new archive and the damaged one set aside.
        QTRY_COMPARE(filesBesideTheArchive().size(), 2);
        const QStringList files = filesBesideTheArchive();
        const QString aside = files.at(0) == "storages.dat" ? files.at(1) : files.at(0);
        QVERIFY(aside.startsWith("storages.dat"));
        QFile kept(storagesFolder(aside));
        QVERIFY(kept.open(QIODevice::ReadOnly));
        // The set-aside file keeps the damaged bytes exactly as they were.
        QCOMPARE(kept.readAll(), contents);
        QCOMPARE(reloaded().storages().size(), 1);
    }

    // The item files outlive a damaged archive: the storages are rebuilt from them.
    void aDamagedArchiveIsRebuiltFromTheItemFiles_data()
    {
        QTest::addColumn<bool>("oneBadReference");
        QTest::newRow("random bytes") << false;
        QTest::newRow("one bad reference") << true;
    }
    void aDamagedArchiveIsRebuiltFromTheItemFiles()
    {
        QFETCH(bool, oneBadReference);
        const auto history = registry().createStorageWithName("History", StringStorage::ClippingsType);
        history->insertStringData("older", {});
        history->insertStringData("newer", {});
        QFile older(history->storageDescription().at(1)->filePath());
        QVERIFY(older.open(QIODevice::ReadWrite));
        // The older clip's file is backdated by a minute; the rebuilt history is expected newest
        // first.
        QVERIFY(
            older.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        older.close();
        const auto notes = registry().createStorageWithName("Ideas", StringStorage::NotesType);
        notes->insertNoteDescription(StringsRegistry::createDescriptionWithStringData<NoteDescription>(
            "a note", notes->storagePath()));
        const auto scripts = registry().createStorageWithName("Tools", StringStorage::ScriptsType);
        scripts->insertScriptDescription(
            StringsRegistry::createDescriptionWithScript("echo", scripts->storagePath()));
        // A stray file in the history folder that is not a valid item: the rebuild counts 4 items,
        // two clips, the note and the script, so it is not one of them.
        writeFile(QDir(history->storagePath()).filePath("7.rtfd"), "no styled text");

        // Everything written first, so no later write replaces the damaged archive.
        registry().flush();
        QVariantList storages;
        for (const StringStoragePtr &storage : registry().storages())
            storages << storage->toArchivable();
        QByteArray bytes = *KeyedArchiver::archivedData(storages, KeyedArchiver::Form::Xml);
        if (oneBadReference) {
            const qsizetype at = bytes.lastIndexOf("<key>CF$UID</key>");
            // The +9 skips "<integer>", which is nine characters, so that only the number of the
            // last reference is replaced and the XML stays well-formed.
            const qsizetype from = bytes.indexOf("<integer>", at) + 9;
            bytes.replace(from, bytes.indexOf("</integer>", from) - from, "99999");
        } else {
            bytes = "damaged";
        }
        writeFile(StorageRegistry::dataPath(), bytes);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("storages.dat"));
        // The first warning names the damaged archive; the second reports what the rebuild found.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Rebuilt 3 storages with 4 items"));

        const QList<StringStoragePtr> back = reloaded().storages();
        QCOMPARE(back.size(), 3);
        QCOMPARE(back.at(0)->storageName(), "History");
        QVERIFY(back.at(0)->isClippings());
        QStringList texts;
        for (const StorageItemPtr &clip : back.at(0)->storageDescription())
            texts << clip.dynamicCast<StringDescription>()->string()->string();
        QCOMPARE(texts, (QStringList { "newer", "older" }));
        QCOMPARE(back.at(0)->storageDescription().at(1)->cid(), ";1");
        QCOMPARE(back.at(1)->storageType(), StringStorage::NotesType);
        QCOMPARE(back.at(1)->storageDescription().first().dynamicCast<NoteDescription>()->name()->string(),
            "a note");
        QCOMPARE(back.at(2)->storageType(), StringStorage::ScriptsType);
        QCOMPARE(back.at(2)->storageDescription().first().dynamicCast<ScriptDescription>()->script(), "echo");
        // The rebuilt storages are written to a new archive, and the damaged one stays beside it.
        QTRY_COMPARE(filesBesideTheArchive().size(), 2); // the rebuilt archive and the damaged one
        QCOMPARE(reloaded().storages().size(), 3);
    }

    void bothArchiveFormsAreRead_data()
    {
        QTest::addColumn<KeyedArchiver::Form>("form");
        QTest::newRow("XML") << KeyedArchiver::Form::Xml;
        QTest::newRow("binary") << KeyedArchiver::Form::Binary;
    }

    void bothArchiveFormsAreRead()
    {
        QFETCH(KeyedArchiver::Form, form);
        registry()
            .createStorageWithName("History", StringStorage::ClippingsType)
            ->insertStringData("one", {});
        registry()
            .createStorageWithName("Tools", StringStorage::ScriptsType)
            .staticCast<ScriptStorage>()
            ->setShouldShowInPopup(true);
        // Flushed before the test writes its own archive, so no pending write of the registry's
        // can replace it afterwards.
        registry().flush();
        QVariantList storages;
        for (const StringStoragePtr &storage : registry().storages())
            storages << storage->toArchivable();
        const Result<QByteArray> archive = KeyedArchiver::archivedData(storages, form);
        QVERIFY(archive);
        writeFile(StorageRegistry::dataPath(), *archive);

        const QList<StringStoragePtr> read = reloaded().storages();
        QCOMPARE(read.size(), 2);
        QCOMPARE(
            read.at(0)->storageDescription().first().staticCast<StyledItem>()->string()->string(), "one");
        QVERIFY(read.at(1).staticCast<ScriptStorage>()->shouldShowInPopup());
    }

    void aQuitRightAfterABurstOfCopiesKeepsEveryCopy()
    {
        const auto history = registry().createStorageWithName("History", StringStorage::ClippingsType);
        QStringList copied;
        // Prepending keeps the expected list newest first, the order the history reads back.
        for (int i = 0; i < 30; ++i) {
            copied.prepend(QString("copy %1").arg(i));
            history->insertStringData(copied.first().toUtf8(), {});
            // At i = 0, 10 and 20 the event loop runs, so writes begin while inserts are still
            // coming; reloaded() follows without any wait.
            if (i % 10 == 0)
                QCoreApplication::processEvents(); // some writes start in the middle of the burst
        }
        QStringList read;
        for (const StorageItemPtr &item : reloaded().storages().first()->storageDescription())
            read << item.staticCast<StyledItem>()->string()->string();
        QCOMPARE(read, copied);
    }

    void aBackgroundReadBringsTheStoragesOnTheMainThreadWithTheirEditsFollowed()
    {
        registry().createStorageWithName("Ideas", StringStorage::NotesType);
        registry()
            .createStorageWithName("History", StringStorage::ClippingsType)
            ->insertStringData("one", {});
        AppFakes::resetSingletons();

        StorageRegistry::loadInBackground();
        StorageRegistry::sharedRegistry().startLoading();
        QSignalSpy loaded(&registry(), &StorageRegistry::loaded);
        QSignalSpy reset(&registry(), &StorageRegistry::storagesReset);
        // QSignalSpy::wait runs the event loop until loaded is emitted or the default timeout
        // passes.
        QVERIFY(loaded.wait());
        QCOMPARE(reset.size(), 1);
        QVERIFY(registry().isLoaded());
        const StringStoragePtr history = registry().storageWithName("History", StringStorage::ClippingsType);
        QVERIFY(history);
        QCOMPARE(registry().storages().size(), 2);
        // The storages read on the worker are expected to belong to the main thread by the time
        // they are handed over.
        QCOMPARE(history->thread(), QThread::currentThread());
        QSignalSpy changed(history.data(), &StringStorage::itemsChanged);
        // An item edit must still reach its storage as exactly one itemsChanged, so the links
        // between items and storages survive the read.
        history->storageDescription().first().staticCast<StyledItem>()->setString(StyledText("edited"));
        QCOMPARE(changed.size(), 1);
    }

    // A storage made before the archive has been read (the user is quick) is kept after the read ones,
    // and only then is the archive written: both are in it. A quit reads what was not read yet.
    void aStorageAddedBeforeTheArchiveIsReadIsKeptAfterTheReadOnes()
    {
        registry()
            .createStorageWithName("History", StringStorage::ClippingsType)
            ->insertStringData("one", {});
        AppFakes::resetSingletons();

        // Prepared but not started: the new storage is made before anything has been read, and the
        // flush does the reading.
        StorageRegistry::loadInBackground(); // not started: the flush reads it
        registry().createStorageWithName("Ideas", StringStorage::NotesType);
        registry().flush();
        QVERIFY(registry().isLoaded());
        QCOMPARE(registry().storages().size(), 2);
        // The storage made early comes after the one read from the archive.
        QCOMPARE(registry().storages().at(1)->storageName(), "Ideas");

        const QList<StringStoragePtr> read = reloaded().storages();
        QCOMPARE(read.size(), 2);
        QCOMPARE(read.at(0)->storageDescription().size(), 1);
        QCOMPARE(read.at(1)->storageName(), "Ideas");
    }

    // The storages come with the newest clips first, which the menus and the Clips tab show; the older
    // ones follow below them, told by row, and only then is the registry loaded.
    void aLongHistoryShowsItsNewestClipsBeforeTheOthers()
    {
        const QStringList paths = writeLongHistory();
        startReadingInBackground();
        QObject context;
        qsizetype firstShown = -1;
        QList<std::pair<int, int>> appended;
        // Runs when the first storages are handed over: it records how many clips the history has
        // then and listens for later appends; context ends these connections with the test.
        connect(&registry(), &StorageRegistry::storagesReset, &context, [&] {
            const auto history = registry().storageWithName("History", StringStorage::ClippingsType);
            firstShown = history->storageDescription().size();
            connect(history.data(), &StringStorage::itemsAppended, &context, [&](int first, int last) {
                appended.append({ first, last });
            });
        });
        QSignalSpy loaded(&registry(), &StorageRegistry::loaded);
        QVERIFY(loaded.wait());

        QCOMPARE(firstShown, StorageRegistry::FirstItems);
        // One append is expected, of the three remaining rows, first and last inclusive:
        // paths.size() - 3 through paths.size() - 1.
        QCOMPARE(appended, (QList<std::pair<int, int>> { { int(paths.size()) - 3, int(paths.size()) - 1 } }));
        const auto history = registry().storageWithName("History", StringStorage::ClippingsType);
        QCOMPARE(pathsOf(history), paths);
        verifyNumberedByPosition(history);
    }

    // An edit made when the newest clips are there and the older ones are not survives their arrival,
    // and the archive is not written before they have all been read: a write then would drop them.
    void editsBeforeTheOlderClipsArriveAreKept_data()
    {
        QTest::addColumn<EarlyEdit>("edit");
        QTest::newRow("a new clip") << EarlyEdit::NewClip;
        QTest::newRow("a clip removed") << EarlyEdit::RemovedClip;
        QTest::newRow("the history cleared") << EarlyEdit::ClearedHistory;
        QTest::newRow("a new notes group") << EarlyEdit::NewStorage;
    }
    void editsBeforeTheOlderClipsArriveAreKept()
    {
        QFETCH(EarlyEdit, edit);
        QStringList expected = writeLongHistory();
        const QByteArray written = fileBytes(StorageRegistry::dataPath());
        startReadingInBackground();
        QObject context;
        bool archiveKept = true;
        connect(&registry(), &StorageRegistry::storagesReset, &context, [&] {
            const auto history = registry().storageWithName("History", StringStorage::ClippingsType);
            connect(history.data(), &StringStorage::itemsAppended, &context,
                [&] { archiveKept = fileBytes(StorageRegistry::dataPath()) == written; });
            if (edit == EarlyEdit::NewClip) {
                history->insertStringData("fresh", {});
                expected.prepend(history->storageDescription().first()->filePath());
            } else if (edit == EarlyEdit::RemovedClip) {
                // Index 1 is among the newest clips, already there at the reset; the full expected
                // list is newest first, so the same index names the same clip.
                history->removePastedClip(1);
                expected.removeAt(1);
            } else if (edit == EarlyEdit::ClearedHistory) {
                history->removeAllStrings();
                // The history is emptied before the older clips arrive, and they are expected not
                // to come back.
                expected.clear();
            } else {
                registry().createStorageWithName("Ideas", StringStorage::NotesType);
            }
        });
        QSignalSpy loaded(&registry(), &StorageRegistry::loaded);
        QVERIFY(loaded.wait());
        QVERIFY(archiveKept);
        // Written only after loading, then read back to show that the edit and every older clip
        // are in the archive.
        registry().flush();

        const StorageRegistry &back = reloaded();
        const auto history = back.storageWithName("History", StringStorage::ClippingsType);
        QCOMPARE(pathsOf(history), expected);
        verifyNumberedByPosition(history);
        QCOMPARE(back.storages().size(), edit == EarlyEdit::NewStorage ? 2 : 1);
    }

    // An older clip the archive cannot give is a fault of the whole archive: it is moved aside and the
    // storages are rebuilt from the item files, a clip made meanwhile among them.
    void aFaultAmongTheOlderClipsMovesTheArchiveAsideAndRebuilds()
    {
        const qsizetype count = writeLongHistory().size();
        auto archive = PropertyList::fromData(fileBytes(StorageRegistry::dataPath()));
        QVERIFY(archive.ok());
        OrderedDict top = archive.value.value<OrderedDict>();
        QVariantList objects = top.value("$objects").toList();
        for (QVariant &object : objects) {
            OrderedDict fields = object.value<OrderedDict>();
            QVariantList items = fields.value("NS.objects").toList();
            // The object whose list of items is exactly as long as the history is taken to be the
            // history's list.
            if (items.size() == count) {
                // The last entry is the oldest clip, so the fault lies among the clips read after
                // the first batch, not among the newest ones.
                items.last() = QVariant::fromValue(PlistUid { 0 });
                fields.insert("NS.objects", items);
                object = QVariant::fromValue(fields);
            }
        }
        top.insert("$objects", objects);
        const QByteArray damaged = *PropertyList::toXml(QVariant::fromValue(top));
        writeFile(StorageRegistry::dataPath(), damaged);

        startReadingInBackground();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("storages.dat"));
        // The long history's clips have no files, so the one item the rebuild finds is the "fresh"
        // clip made at the reset.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Rebuilt 1 storages with 1 items"));
        QObject context;
        connect(
            &registry(), &StorageRegistry::storagesReset, &context,
            [&] {
                registry()
                    .storageWithName("History", StringStorage::ClippingsType)
                    ->insertStringData("fresh", {});
            },
            Qt::SingleShotConnection);
        QSignalSpy loaded(&registry(), &StorageRegistry::loaded);
        QVERIFY(loaded.wait());

        const auto history = registry().storageWithName("History", StringStorage::ClippingsType);
        QCOMPARE(history->storageDescription().size(), 1);
        QCOMPARE(history->storageDescription().first().staticCast<StyledItem>()->string()->string(), "fresh");
        // The pattern needs at least one character after "storages.dat", so the archive itself is
        // not matched.
        const QStringList aside = filesBesideTheArchive().filter(QRegularExpression("^storages\\.dat."));
        QCOMPARE(aside.size(), 1);
        QCOMPARE(fileBytes(storagesFolder(aside.first())), damaged);
    }

    void anActionWaitsForTheBackgroundRead()
    {
        registry().createStorageWithName("History", StringStorage::ClippingsType);
        AppFakes::resetSingletons();
        StorageRegistry::loadInBackground();
        StorageRegistry::sharedRegistry().startLoading();
        qsizetype seen = -1;
        QObject context;
        registry().whenLoaded(&context, [&] { seen = registry().storages().size(); });
        // Not loaded yet, so the action is held back instead of running at once.
        QCOMPARE(seen, -1);
        QTRY_COMPARE(seen, 1);
        registry().whenLoaded(&context, [&] { seen = 7; });
        QCOMPARE(seen, 7); // at once once loaded
    }

    void anyStorageChangeRewritesTheArchive()
    {
        const auto history = registry().createStorageWithName("History", StringStorage::ClippingsType);
        QFile::remove(StorageRegistry::dataPath());
        // The archive was removed just before, so its return shows that inserting one item is
        // enough to have it written again.
        history->insertStringData("text", {});
        QTRY_VERIFY(QFile::exists(StorageRegistry::dataPath()));
        // A binary keyed archive that only its owner reads.
        QFile archive(StorageRegistry::dataPath());
        QVERIFY(archive.open(QIODevice::ReadOnly));
        QVERIFY(archive.readAll().startsWith("bplist00"));
        // In QFile permissions 0x0077 covers the group and others bits, so no one but the owner
        // may read, write or run the file.
        QCOMPARE(archive.permissions() & 0x0077, QFile::Permissions());
        QCOMPARE(reloaded().storages().first()->storageDescription().size(), 1);
    }

    void removedStoragesLeaveTheirFilesAndNumbersAreNotReused()
    {
        auto notes = registry().createStorageWithName("Ideas", StringStorage::NotesType);
        // Expected true for the name of a storage that exists and false for any other; in both
        // cases no storage is added.
        QVERIFY(registry().createDemoStorage("Ideas", StringStorage::NotesType));
        QVERIFY(!registry().createDemoStorage("Other", StringStorage::NotesType));
        QCOMPARE(registry().storages().size(), 1);
        writeFile(QDir(notes->storagePath()).filePath("0.rtfd"), "old");
        writeFile(QDir(notes->storagePath()).filePath("2.rtfd"), "old");

        registry().removeStorageWithName("Ideas", StringStorage::NotesType);
        QVERIFY(registry().storages().isEmpty());
        // Removing the storage leaves its folder and files on disk.
        QVERIFY(QFile::exists(QDir(notes->storagePath()).filePath("2.rtfd")));
        notes = registry().createStorageWithName("Ideas", StringStorage::NotesType);
        const auto note
            = StringsRegistry::createDescriptionWithStringData<NoteDescription>("new", notes->storagePath());
        // With 0.rtfd and 2.rtfd still on disk, the note in the recreated storage is expected to
        // get 1.rtfd.
        QCOMPARE(QFileInfo(note->filePath()).fileName(), "1.rtfd");
        // Scripts are named Script0, Script1 and so on, apart from the .rtfd numbering, so the
        // files present do not move the script number.
        QCOMPARE(StringsRegistry::findNewPathForScript(notes->storagePath()),
            QDir(notes->storagePath()).filePath("Script0.scpt"));
    }

    void newFileNamesGoOnAfterTheLastOneAndStartOverInAReplacedFolder()
    {
        const auto clips = registry().createStorageWithName("Clips", StringStorage::ClippingsType);
        const QDir folder(clips->storagePath());
        const auto nameOfNewClip = [&] {
            const auto clip
                = StringsRegistry::createDescriptionWithStringData<StringDescription>("text", folder.path());
            return QFileInfo(clip->filePath()).fileName();
        };
        QCOMPARE(nameOfNewClip(), "0.rtfd");
        QCOMPARE(nameOfNewClip(), "1.rtfd");
        writeFile(folder.filePath("2.rtfd"), "written by someone else");
        // 0 and 1 were handed out and 2.rtfd was written by another hand, so the next name is
        // 3.rtfd.
        QCOMPARE(nameOfNewClip(), "3.rtfd");
        // A name handed out but never written is handed out again.
        QCOMPARE(StringsRegistry::findNewPathForStoragePath(folder.path()), folder.filePath("4.rtfd"));
        QCOMPARE(nameOfNewClip(), "4.rtfd");

        for (const QString &name : folder.entryList(QDir::Files))
            QVERIFY(QFile::remove(folder.filePath(name)));
        // With the folder emptied, nothing is left to count after, and numbering starts again at
        // 0.
        QCOMPARE(nameOfNewClip(), "0.rtfd");
    }

    // At a new start the first new clip is numbered after the clips the archive holds, without looking
    // at the names below: one of them may be free only because its clip's file went, and handing it out
    // would give two clips one file. A file put there behind the program's back is still passed over.
    void aNewStartNumbersNewClipsAfterTheArchivedOnes()
    {
        const auto clips = registry().createStorageWithName("Earlier", StringStorage::ClippingsType);
        const QDir folder(clips->storagePath());
        for (const QString name : { "0.rtfd", "1.rtfd" }) {
            const auto clip = QSharedPointer<StringDescription>::create();
            clip->setFilePath(folder.filePath(name));
            clip->setString(StyledText("earlier"));
            clips->insertStringDescription(clip);
        }
        registry().flush();
        QVERIFY(QFile::remove(folder.filePath("1.rtfd")));
        writeFile(folder.filePath("2.rtfd"), "written by someone else");

        // The archive holds clips 0 and 1, so numbering starts at 2; 2.rtfd exists on disk, so the
        // new clip gets 3.rtfd even though 1.rtfd is free.
        const StringStoragePtr reread = reloaded().storageWithName("Earlier", StringStorage::ClippingsType);
        const auto clip = StringsRegistry::createDescriptionWithStringData<StringDescription>(
            "new", reread->storagePath());
        QCOMPARE(QFileInfo(clip->filePath()).fileName(), "3.rtfd");
    }

    void pathsAreMovedUnderTheStoragesFolderAfterARestore()
    {
        const auto clips = registry().createStorageWithName("History1", StringStorage::ClippingsType);
        const auto notes = registry().createStorageWithName("Ideas", StringStorage::NotesType);
        clips->setStoragePath("/elsewhere/Storages/History1");
        notes->setStoragePath("/elsewhere/Storages/Ideas");
        auto clip = QSharedPointer<StringDescription>::create();
        clip->setFilePath("/elsewhere/Storages/History1/4.rtfd");
        clips->insertStringDescription(clip);

        registry().updateLocalPath();
        // The storage is named History1, yet its folder under the storages folder is expected to
        // be History; the clip keeps its file name 4.rtfd.
        QCOMPARE(clips->storagePath(), storagesFolder("History"));
        QCOMPARE(clip->filePath(), storagesFolder("History") + "/4.rtfd");
        QCOMPARE(notes->storagePath(), storagesFolder("Ideas"));
        // The new paths are also what the archive holds, not only the objects in memory.
        QCOMPARE(reloaded().storages().first()->storagePath(), storagesFolder("History"));
    }

    // A clip that a notes group also holds keeps its file in the history's folder.
    void anItemHeldByTwoStoragesMovesWithTheOneHoldingItsFile_data()
    {
        QTest::addColumn<bool>("notesFirst");
        QTest::newRow("history first") << false;
        QTest::newRow("notes first") << true;
    }
    void anItemHeldByTwoStoragesMovesWithTheOneHoldingItsFile()
    {
        QFETCH(bool, notesFirst);
        // The data rows change which storage is created first, so the outcome cannot depend on
        // creation order.
        const auto notes = notesFirst ? registry().createStorageWithName("Ideas", StringStorage::NotesType)
                                      : StringStoragePtr();
        const auto clips = registry().createStorageWithName("History", StringStorage::ClippingsType);
        const auto ideas
            = notes ? notes : registry().createStorageWithName("Ideas", StringStorage::NotesType);
        clips->setStoragePath("/elsewhere/Storages/History");
        ideas->setStoragePath("/elsewhere/Storages/Ideas");
        auto clip = QSharedPointer<StringDescription>::create();
        clip->setFilePath("/elsewhere/Storages/History/3.rtfd");
        clips->insertStringDescription(clip);
        ideas->insertNoteDescription(clip);
        auto note = QSharedPointer<NoteDescription>::create();
        note->setFilePath("/elsewhere/Storages/Ideas/0.rtfd");
        ideas->insertNoteDescription(note);

        registry().updateLocalPath();
        // The shared clip's file follows the history's folder, and the note's file follows the
        // notes folder.
        QCOMPARE(clip->filePath(), storagesFolder("History") + "/3.rtfd");
        QCOMPARE(note->filePath(), storagesFolder("Ideas") + "/0.rtfd");
    }

    // The data folder moved or copied elsewhere (another XDG_DATA_HOME) still holds an archive that names
    // the old folder: the storages and their items are found in the new one, and new items go there.
    void aDataFolderMovedOrCopiedElsewhereIsFollowed_data()
    {
        QTest::addColumn<bool>("copied");
        QTest::newRow("moved") << false;
        QTest::newRow("copied") << true;
    }

    void aDataFolderMovedOrCopiedElsewhereIsFollowed()
    {
        QFETCH(bool, copied);
        const QByteArray dataHome = qgetenv("XDG_DATA_HOME");
        // The scope guard puts XDG_DATA_HOME back on every exit, a failed check included, so later
        // tests use the usual data folder.
        const auto restore = qScopeGuard([&] { qputenv("XDG_DATA_HOME", dataHome); });
        const auto history = registry().createStorageWithName("History", StringStorage::ClippingsType);
        history->insertStringData("a clip", {});
        const auto notes = registry().createStorageWithName("Ideas", StringStorage::NotesType);
        notes->insertNoteDescription(history->storageDescription().first()); // its file stays in History
        registry().flush();
        const QString oldFolder = AppFolders::applicationSupport();
        const QString newHome = dataHome + "/elsewhere";
        const QString newFolder = newHome + "/tallowfen/";
        // The copied row leaves the old folder in place and the moved row renames it, so both a
        // missing and a still-present old folder are checked.
        QVERIFY(copied ? copyFolder(oldFolder, newFolder)
                       : QDir().mkpath(newHome) && QDir().rename(oldFolder, newFolder));
        qputenv("XDG_DATA_HOME", newHome.toUtf8());

        const QList<StringStoragePtr> back = reloaded().storages();
        // storagesFolder is evaluated after XDG_DATA_HOME has changed, so these paths lie in the
        // new folder.
        QCOMPARE(back.at(0)->storagePath(), storagesFolder("History"));
        QCOMPARE(back.at(1)->storagePath(), storagesFolder("Ideas"));
        const auto clip = back.at(0)->storageDescription().first().dynamicCast<StringDescription>();
        QCOMPARE(clip->filePath(), storagesFolder("History") + "/0.rtfd");
        QCOMPARE(clip->string()->string(), "a clip");
        QCOMPARE(back.at(1)->storageDescription().first(), clip);
        back.at(0)->insertStringData("a new clip", {});
        // 0.rtfd is already in the new History folder, so the new clip gets 1.rtfd there.
        QCOMPARE(back.at(0)->storageDescription().first()->filePath(), storagesFolder("History") + "/1.rtfd");

        // The archive names the new folder from now on, and the old folder holds nothing new.
        registry().flush();
        QVERIFY(!QFile::exists(oldFolder + "Storages/History/1.rtfd"));
        QFile archive(StorageRegistry::dataPath());
        QVERIFY(archive.open(QIODevice::ReadOnly));
        const QByteArray bytes = archive.readAll();
        QVERIFY(bytes.contains(storagesFolder("History").toUtf8()));
        QVERIFY(!bytes.contains(oldFolder.toUtf8()));
        QCOMPARE(reloaded().storages().at(0)->storageDescription().size(), 2);
        // Both folders are removed at the end, so later tests do not find these storages.
        QDir(newHome).removeRecursively();
        QDir(oldFolder).removeRecursively();
    }

    void archiveWritesFailQuietlyWhileTheStoragesFolderIsGone()
    {
        registry().createStorageWithName("Ideas", StringStorage::NotesType);
        // Removing the storages folder, the archive's folder, makes the next archive write fail.
        QDir(StorageRegistry::storagesPath()).removeRecursively();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("could not be written"));
        registry().synchronize();
        registry().flush();
        // A failed write leaves the storages in memory.
        QCOMPARE(registry().storages().size(), 1);

        registry().createStorageWithName("More", StringStorage::NotesType);
        // A later change is expected to be saved after all, as the reload finds both storages.
        QCOMPARE(reloaded().storages().size(), 2);
    }

    void namesAreTheStartOfTheText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("nameLength");
        // 300 characters are cut to 256; 255 are kept whole; 255 followed by an emoji (257 UTF-16
        // units) is cut back to 255, since a cut at 256 would split the pair.
        QTest::newRow("300 characters") << QString(300, 'a') << 256;
        QTest::newRow("255 characters") << QString(255, 'a') << 255;
        QTest::newRow("a pair across the cut") << QString(255, 'a') + "😀" << 255;
    }

    void namesAreTheStartOfTheText()
    {
        QFETCH(QString, text);
        QFETCH(int, nameLength);
        // Styled text is cut the same way, and keeps its styling over the part that remains.
        QCOMPARE(StringsRegistry::nameForString(StyledSamples::bold(text)),
            StyledSamples::bold(text.left(nameLength)));
        QCOMPARE(StringsRegistry::nameForScript(text), text.left(nameLength));
    }
};

TALLOWFEN_TEST_MAIN(StorageRegistryTest)
#include "tst_storageregistry.moc"
