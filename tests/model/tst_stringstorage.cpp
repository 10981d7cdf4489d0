/*
 * Tests a storage that keeps clips, notes and scripts newest first, numbers each clip with a ";N"
 * clip code, and posts a storage-updated notification when it changes. Each test slot gets a fresh
 * temporary directory, fresh application fakes, a fixed clock and an observer that counts posts,
 * all set up in init before any helper runs. The helpers build a storage in that directory, wrap
 * texts as clip descriptions and fill a history oldest first. The tests then check order, codes,
 * duplicate handling, alerts from the fakes and the number of posts.
 */
#include "AppFakes.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "foundation/NotificationCenter.h"
#include "model/IOSMenuSettingsHolder.h"
#include "model/MSettings.h"
#include "model/NoteDescription.h"
#include "model/ScriptDescription.h"
#include "model/ScriptStorage.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"
#include "platform/fake/FakeAlerts.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeWorkspace.h"

#include <QDir>

namespace {

// Wraps raw bytes as a picture clip named "pic.png"; the duplicate rows rely on equal bytes making
// one clip and different bytes making two.
StyledText picture(const QByteArray &bytes)
{
    return StyledText::fromPicture({ bytes, "pic.png" });
}

} // namespace

class StringStorageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Owned here: made in init and deleted in cleanup. Every storage path and description file
    // points into it, so it must exist before storage() or clip() is called.
    QTemporaryDir *m_dir = nullptr;
    // Borrowed from m_fakes and valid only until cleanup resets the fakes.
    FakeAlerts *m_alerts = nullptr;
    // Counts StorageUpdatedNotification posts through the observer added in init; helpers and
    // tests reset it so only the step under test is counted.
    int m_posts = 0;

    // Builds a storage named "History" in the temporary directory. The scripts type gets a
    // ScriptStorage and every other type a plain StringStorage.
    StringStoragePtr storage(const QString &type = StringStorage::ClippingsType)
    {
        auto made = type == StringStorage::ScriptsType ? QSharedPointer<ScriptStorage>::create()
                                                       : StringStoragePtr::create();
        made->setStoragePath(m_dir->path());
        made->setStorageName("History");
        made->setStorageType(type);
        return made;
    }

    // Archives the styled text and makes a StringDescription whose file lives in the temporary
    // directory.
    StorageItemPtr clip(const StyledText &text)
    {
        return StringsRegistry::createDescriptionWithStringData<StringDescription>(
            *StyledItem::archivedText(text), m_dir->path());
    }

    // The texts of the clips, newest first, each with its clip code.
    static QStringList clips(const StringStoragePtr &storage)
    {
        QStringList texts;
        for (const StorageItemPtr &item : storage->storageDescription())
            texts << item.dynamicCast<StyledItem>()->string()->string() + item->cid();
        return texts;
    }

    // Inserts the texts in the order given; each insert goes on top, so the last text ends at
    // position 0. The counter is zeroed so these setup inserts are not counted.
    StringStoragePtr history(const QList<StyledText> &oldestFirst)
    {
        StringStoragePtr made = storage();
        for (const StyledText &text : oldestFirst)
            made->insertStringDescription(clip(text));
        m_posts = 0;
        return made;
    }

private slots:
    // Silences the model category's debug output during the run.
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init()
    {
        m_dir = new QTemporaryDir;
        m_fakes = std::make_unique<AppFakes>();
        m_alerts = m_fakes->alerts;
        // The clock is fixed so the date text on new clips is predictable; newClipFromData checks
        // it.
        FakeClock::install(QDateTime(QDate(2026, 12, 9), QTime(15, 4, 30)));
        // The active application named here is what new clips record as their application.
        m_fakes->workspace->setActiveApplication({ "Kate", "kate", 42, false });
        m_posts = 0;
        NotificationCenter::defaultCenter().addObserver(
            StringStorage::StorageUpdatedNotification, [this](const Notification &) { ++m_posts; });
    }

    void cleanup()
    {
        // Deleting the QTemporaryDir also removes the files written during the test.
        delete m_dir;
        m_fakes.reset();
    }

    // Each insert renumbers from the top: the newest clip gets ";0" and older ones move down by
    // one. Two inserts give two posts.
    void clipsAreNumberedByPosition()
    {
        StringStoragePtr history = storage();
        history->insertStringDescription(clip(StyledText("first")));
        QCOMPARE(clips(history), QStringList { "first;0" });
        history->insertStringDescription(clip(StyledText("second")));
        QCOMPARE(clips(history), (QStringList { "second;0", "first;1" }));
        QCOMPARE(m_posts, 2);
    }

    // The codes are made once and shared: a longer history than any before still gets every number.
    void longerHistoriesGetEveryCode()
    {
        // The shorter history is built first, so codes up to ";1" already exist when the
        // twelve-clip history needs codes up to ";11"; the shorter one must keep its own codes
        // afterwards.
        StringStoragePtr shorter = history({ StyledText("a"), StyledText("b") });
        QList<StyledText> texts;
        for (int n = 0; n < 12; ++n)
            texts << StyledText(QString::number(n));
        StringStoragePtr longer = history(texts);
        QCOMPARE(clips(longer).first(), "11;0");
        QCOMPARE(clips(longer).at(10), "1;10");
        QCOMPARE(clips(longer).last(), "0;11");
        QCOMPARE(clips(shorter), (QStringList { "b;0", "a;1" }));
    }

    void duplicates_data()
    {
        // A true value here, set through setAllowsClipsDuplicate, is the case where an equal older
        // clip is dropped, as the rows show.
        QTest::addColumn<bool>("removeDuplicates");
        QTest::addColumn<QList<StyledText>>("oldestFirst");
        QTest::addColumn<StyledText>("added");
        QTest::addColumn<QStringList>("expected");

        const StyledText pngA = picture("picture A");
        const StyledText pngB = picture("picture B");
        const QString obj = StyledText::AttachmentCharacter;
        // Oldest first "hello", "c", "b", "a" gives a;0 b;1 c;2 hello;3. Adding "Hello" matches
        // "hello" regardless of case, so that clip goes and the rest shift to a;1 b;2 c;3.
        QTest::newRow("Hello replaces the fourth clip hello")
            << true
            << QList<StyledText> { StyledText("hello"), StyledText("c"), StyledText("b"), StyledText("a") }
            << StyledText("Hello") << QStringList { "Hello;0", "a;1", "b;2", "c;3" };
        QTest::newRow("kept while duplicates are allowed")
            << false << QList<StyledText> { StyledText("hello"), StyledText("a") } << StyledText("Hello")
            << QStringList { "Hello;0", "a;1", "hello;2" };
        // A bold "WORD" still matches the plain "word", so style is ignored when comparing.
        QTest::newRow("style does not make another clip")
            << true << QList<StyledText> { StyledText("word"), StyledText("a") }
            << StyledSamples::bold("WORD") << QStringList { "WORD;0", "a;1" };
        // The history reads x;0 a;1 x;2. Adding "x" removes only the top "x", so the older "x" at
        // position 2 stays.
        QTest::newRow("only the newer of two equal clips goes")
            << true << QList<StyledText> { StyledText("x"), StyledText("a"), StyledText("x") }
            << StyledText("x") << QStringList { "x;0", "a;1", "x;2" };
        // A picture clip's text is the attachment character, so picture rows show obj plus the
        // code.
        QTest::newRow("two different pictures are two clips")
            << true << QList<StyledText> { pngA } << pngB << QStringList { obj + ";0", obj + ";1" };
        QTest::newRow("the same picture again is one clip")
            << true << QList<StyledText> { pngA, StyledText("a") } << pngA
            << QStringList { obj + ";0", "a;1" };
    }

    void duplicates()
    {
        QFETCH(bool, removeDuplicates);
        QFETCH(QList<StyledText>, oldestFirst);
        QFETCH(StyledText, added);
        QFETCH(QStringList, expected);
        // Duplicates are set to be kept while the history is built, so rows with repeated texts
        // keep every clip. Only the added clip then sees the row's setting.
        MSettings::instance().setAllowsClipsDuplicate(false);
        StringStoragePtr storage = history(oldestFirst);
        MSettings::instance().setAllowsClipsDuplicate(removeDuplicates);

        storage->insertStringDescription(clip(added));
        QCOMPARE(clips(storage), expected);
        // Exactly one post for the insert, whether or not an older clip was removed.
        QCOMPARE(m_posts, 1);
    }

    void newClipFromData()
    {
        StringStoragePtr history = storage();
        // This data type decides the info text, "RTF" here.
        history->setStoragDataType("Apple Rich Text Format");
        // insertStringData builds the description itself: file "0.rtfd" in the storage path, date
        // from the fixed clock, application from the fake workspace and the context list as given.
        history->insertStringData(
            *StyledItem::archivedText(StyledSamples::bold("bold")), QVariantList { "text/html" });

        QCOMPARE(history->storageDescription().size(), 1);
        const auto made = history->storageDescription().first().dynamicCast<StringDescription>();
        QCOMPARE(*made->string(), StyledSamples::bold("bold"));
        QCOMPARE(*made->name()->styled(), StyledSamples::bold("bold"));
        QCOMPARE(made->filePath(), QDir(m_dir->path()).filePath("0.rtfd"));
        QCOMPARE(made->context(), QVariantList { "text/html" });
        QCOMPARE(made->date(), "09-12-2026 AT 15:04");
        QCOMPARE(made->application(), "Kate");
        QCOMPARE(made->info(), "RTF");
        QCOMPARE(made->cid(), ";0");

        // An empty context list is accepted, and the plain clip goes on top, pushing the bold one
        // to ";1".
        history->insertStringData("plain", {});
        QCOMPARE(clips(history), (QStringList { "plain;0", "bold;1" }));
    }

    void noClipWhileClipsAreOff()
    {
        // With IsClipActive set to true the insert is refused: no item, no file in the directory
        // and no post.
        IOSMenuSettingsHolder::commonHolder().setIsClipActive(true);
        StringStoragePtr history = storage();
        history->insertStringData("text", {});
        QVERIFY(history->storageDescription().isEmpty());
        QVERIFY(QDir(m_dir->path()).isEmpty());
        QCOMPARE(m_posts, 0);
    }

    void infoFromTheDataType_data()
    {
        QTest::addColumn<QString>("dataType");
        QTest::addColumn<QString>("info");
        QTest::newRow("rich text") << "NeXT Rich Text Format v1.0 pasteboard type"
                                   << "RTF";
        QTest::newRow("pictures") << "RTFD"
                                  << "Image";
        QTest::newRow("tiff") << "NeXT TIFF v4.0 pasteboard type"
                              << "Image";
        QTest::newRow("plain") << "public.utf8-plain-text"
                               << "Text/URL";
        // The string holds both "RTFD" and "NSStringPboardType" and yields "Text/URL", so the text
        // match is checked after the picture match.
        QTest::newRow("the later test wins") << "RTFD NSStringPboardType"
                                             << "Text/URL";
        // An unknown type gives a null QString rather than a label.
        QTest::newRow("nothing known") << "text/html" << QString();
    }

    void infoFromTheDataType()
    {
        QFETCH(QString, dataType);
        QFETCH(QString, info);
        QCOMPARE(StringStorage::infoForDataType(dataType), info);
    }

    // Note names are compared with their style: a plain and a bold "Shopping" both stay. A second
    // plain "Shopping" is refused with one alert but still posts once.
    void aDuplicateNoteNameAlertsAndStillPosts()
    {
        StringStoragePtr notes = storage(StringStorage::NotesType);
        const auto note = [this](const PlainOrStyledText &name) {
            auto made
                = StringsRegistry::createDescriptionWithStringData<NoteDescription>("text", m_dir->path());
            made->setName(name);
            return made;
        };
        notes->insertNoteDescription(note(QString("Shopping")));
        notes->insertNoteDescription(note(StyledSamples::bold("Shopping")));
        QCOMPARE(notes->storageDescription().size(), 2); // a styled name never equals a plain one
        QVERIFY(m_alerts->shown().isEmpty());
        // Zeroed so only the refused insert's post is counted.
        m_posts = 0;

        notes->insertNoteDescription(note(QString("Shopping")));
        QCOMPARE(notes->storageDescription().size(), 2);
        QCOMPARE(m_posts, 1);
        QCOMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().title, "Notes");
        QCOMPARE(m_alerts->shown().first().text, "Duplicate Note Name Cannot be used");
        QCOMPARE(m_alerts->shown().first().buttons, QStringList { "Ok" });
    }

    void aDuplicateScriptNameAlerts()
    {
        StringStoragePtr scripts = storage(StringStorage::ScriptsType);
        // Two scripts made from the same text collide as duplicates: the second is refused with an
        // alert.
        scripts->insertScriptDescription(
            StringsRegistry::createDescriptionWithScript("echo 1", m_dir->path()));
        scripts->insertScriptDescription(
            StringsRegistry::createDescriptionWithScript("echo 1", m_dir->path()));
        QCOMPARE(scripts->storageDescription().size(), 1);
        QCOMPARE(m_alerts->shown().size(), 1);
        QCOMPARE(m_alerts->shown().first().text, "Duplicate Script Name Cannot be used");
    }

    void aRenameToANameAnotherItemHasIsRefused_data()
    {
        QTest::addColumn<bool>("scripts");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("renamed");
        QTest::newRow("note: another note's name") << false << "Shopping" << false;
        QTest::newRow("note: a styled name is another name") << false << "Bold" << true;
        QTest::newRow("note: its own name") << false << "Todo" << true;
        QTest::newRow("note: a free name") << false << "Later" << true;
        QTest::newRow("script: another script's name") << true << "Shopping" << false;
        QTest::newRow("script: a free name") << true << "Later" << true;
    }

    // Each storage holds "Shopping" and "Todo"; the notes also "Bold" in bold. "Todo" is renamed.
    void aRenameToANameAnotherItemHasIsRefused()
    {
        QFETCH(bool, scripts);
        QFETCH(QString, name);
        QFETCH(bool, renamed);
        const StringStoragePtr held
            = storage(scripts ? StringStorage::ScriptsType : StringStorage::NotesType);
        StorageItemPtr todo;
        for (const QString title : { "Shopping", "Todo" }) {
            if (scripts) {
                auto script = StringsRegistry::createDescriptionWithScript("echo", m_dir->path());
                script->setName(title);
                held->insertScriptDescription(todo = script);
            } else {
                auto note
                    = StringsRegistry::createDescriptionWithStringData<NoteDescription>("", m_dir->path());
                note->setName(PlainOrStyledText(title));
                held->insertNoteDescription(todo = note);
            }
        }
        // Only the notes storage gets the bold "Bold" note, so renaming to plain "Bold" must
        // succeed because a styled name differs from a plain one.
        if (!scripts) {
            auto bold = StringsRegistry::createDescriptionWithStringData<NoteDescription>("", m_dir->path());
            bold->setName(StyledSamples::bold("Bold"));
            held->insertNoteDescription(bold);
        }
        QVERIFY(m_alerts->shown().isEmpty());

        const bool done = scripts ? held->renameScriptDescription(todo, name)
                                  : held->renameNoteDescription(todo, PlainOrStyledText(name));
        QCOMPARE(done, renamed);
        const QString now = scripts ? *todo.dynamicCast<ScriptDescription>()->name()
                                    : todo.dynamicCast<NoteDescription>()->name()->string();
        QCOMPARE(now, renamed ? name : QString("Todo"));
        QCOMPARE(m_alerts->shown().size(), renamed ? 0 : 1);
        if (!renamed) {
            QCOMPARE(m_alerts->shown().first().title, scripts ? "Scripts" : "Notes");
            QCOMPARE(m_alerts->shown().first().text,
                scripts ? "Duplicate Script Name Cannot be used" : "Duplicate Note Name Cannot be used");
        }
    }

    void moveToTop()
    {
        // The history reads a;0 b;1 c;2. Moving "c" from index 2 gives c;0 a;1 b;2.
        StringStoragePtr storage = history({ StyledText("c"), StyledText("b"), StyledText("a") });
        storage->stringMoveTop(storage->storageDescription().at(2), 2);
        QCOMPARE(clips(storage), (QStringList { "c;0", "a;1", "b;2" }));
        // Moving the top item leaves the order as it was but still posts, making two posts.
        storage->stringMoveTop(storage->storageDescription().at(0), 0);
        QCOMPARE(clips(storage), (QStringList { "c;0", "a;1", "b;2" }));
        QCOMPARE(m_posts, 2);

        // Index 3 is past the three clips, so nothing changes and nothing posts.
        storage->stringMoveTop(storage->storageDescription().at(0), 3);
        QCOMPARE(m_posts, 2);
        StringStoragePtr notes = this->storage(StringStorage::NotesType);
        notes->insertStringDescription(clip(StyledText("n")));
        notes->insertStringDescription(clip(StyledText("m")));
        m_posts = 0;
        // In a notes storage the move does nothing: "m" stays first and no post is sent.
        notes->stringMoveTop(notes->storageDescription().at(1), 1);
        QCOMPARE(notes->storageDescription().first().dynamicCast<StyledItem>()->string()->string(), "m");
        QCOMPARE(m_posts, 0);
    }

    void removingKeepsTheCodesUntilTheNextRenumbering()
    {
        StringStoragePtr storage = history({ StyledText("c"), StyledText("b"), StyledText("a") });
        const QString firstFile = storage->storageDescription().first()->filePath();
        // Removing the top clip does not renumber, so the rest keep ";1" and ";2".
        storage->removeStringDescription(storage->storageDescription().first());
        QCOMPARE(clips(storage), (QStringList { "b;1", "c;2" }));
        QVERIFY(QFile::exists(firstFile)); // removing never deletes files
        // Removing by position renumbers what is left: "c" at index 1 goes and "b" becomes ";0".
        // One post per removal.
        storage->removePastedClip(1);
        QCOMPARE(clips(storage), QStringList { "b;0" });
        QCOMPARE(m_posts, 2);
    }

    void outOfRangeChangesDoNothingAndPostNothing()
    {
        StringStoragePtr storage = history({ StyledText("a") });
        const StorageItemPtr stranger = clip(StyledText("stranger"));
        // Index 1 is past the single clip and -1 is negative. The stranger was never inserted, so
        // neither the remove nor the update finds it.
        storage->removePastedClip(1);
        storage->removePastedClip(-1);
        storage->removeStringDescription(stranger);
        storage->updateExistingScriptDescription(stranger);
        QCOMPARE(clips(storage), QStringList { "a;0" });
        QCOMPARE(m_posts, 0);
    }

    void updateReplacesInPlace()
    {
        StringStoragePtr scripts = storage(StringStorage::ScriptsType);
        scripts->insertScriptDescription(StringsRegistry::createDescriptionWithScript("one", m_dir->path()));
        scripts->insertScriptDescription(StringsRegistry::createDescriptionWithScript("two", m_dir->path()));
        auto replacement = QSharedPointer<ScriptDescription>::create();
        // The update finds the held item by file path and puts the replacement object in its
        // place; the pointer check shows the slot now holds the replacement itself.
        replacement->setFilePath(scripts->storageDescription().at(1)->filePath());
        replacement->setLanguageType("Python");
        scripts->updateExistingScriptDescription(replacement);
        QCOMPARE(scripts->storageDescription().at(1), StorageItemPtr(replacement));
    }

    void clipFromABackupDictionary()
    {
        StringStoragePtr storage = history({ StyledText("a") });
        OrderedDict dictionary;
        dictionary.insert("string", QByteArray("restored"));
        dictionary.insert("dateModified", QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC));
        dictionary.insert("application", "Firefox");
        // The stored ";7" does not survive: the restored clip goes on top and is renumbered to
        // ";0", while application, info and date are kept.
        dictionary.insert("cid", ";7");
        dictionary.insert("info", "Text/URL");
        storage->insertDictionaryData(dictionary);

        QCOMPARE(clips(storage), (QStringList { "restored;0", "a;1" }));
        const StorageItemPtr restored = storage->storageDescription().first();
        QCOMPARE(restored->application(), "Firefox");
        QCOMPARE(restored->info(), "Text/URL");
        QCOMPARE(restored->dateModified(), QDateTime(QDate(2025, 1, 2), QTime(3, 4), Qt::UTC));
    }

    // The archive is written from a frozen storage, away from the main thread: it keeps the items as they
    // were when it was taken while the items themselves go on changing, and gives its own copies of them.
    void aFrozenStorageKeepsItsItemsAsTheyWere()
    {
        const StringStoragePtr made = history({ StyledText("older"), StyledText("newer") });
        const StorageItemPtr older = made->storageDescription().at(1);
        // The snapshot is taken while "older" is at ";1" with no application. The edit and the new
        // clip afterwards change the live item, not the snapshot.
        const StringStorage::Frozen frozen = made->frozen();
        older->setApplication("Kate");
        made->insertStringDescription(clip(StyledText("newest")));

        QHash<const StorageItem *, StorageItemPtr> itemCopies;
        // Thawing rebuilds the storage with new item objects of the same class and file path, so
        // the copy still shows two clips, ";1" and an empty application.
        const StringStoragePtr copy = StringStorage::thawed(frozen, itemCopies);
        QCOMPARE(copy->storageName(), "History");
        QCOMPARE(copy->storageDescription().size(), 2);
        const StorageItemPtr olderCopy = copy->storageDescription().at(1);
        QVERIFY(olderCopy != older);
        QCOMPARE(olderCopy->className(), StringDescription::ClassName);
        QCOMPARE(olderCopy->filePath(), older->filePath());
        QCOMPARE(olderCopy->cid(), ";1");
        QCOMPARE(olderCopy->application(), QString());
        QCOMPARE(older->cid(), ";2");
        QCOMPARE(older->application(), "Kate");
    }

    // Every new clip renumbers the whole history, often while a write of the archive still holds it
    // frozen: the new numbers must not copy the fields of every clip held.
    void renumberingAFrozenHistoryCopiesNoFields()
    {
        const StringStoragePtr made = history({ StyledText("older"), StyledText("newer") });
        const StorageItemPtr older = made->storageDescription().at(1);
        const StringStorage::Frozen frozen = made->frozen();
        // The address of the item's shared fields is kept so the check after renumbering can show
        // they were not copied.
        const StorageItem::Fields *fields = older->frozen().fields.constData();
        made->insertStringDescription(clip(StyledText("newest")));

        QCOMPARE(older->cid(), ";2");
        QCOMPARE(older->frozen().fields.constData(), fields);
        // The frozen entry keeps its own ";1" while the live item reads ";2", so the code is held
        // apart from the shared fields.
        QCOMPARE(frozen.items.at(1).cid, ";1");
    }
};

// Runs the slots as a test program; the moc include below is needed because the Q_OBJECT class is
// declared in this source file.
TALLOWFEN_TEST_MAIN(StringStorageTest)
#include "tst_stringstorage.moc"
