/*
 * Tests ClipDigestIndex against the clip history kept by StorageRegistry, with a fresh AppFakes
 * around each case. Helpers copy text into a storage, list the clips' texts newest first, and
 * replace a clip's file from outside by renaming a new file over it. A restart is simulated by
 * resetting the singletons, fetching the history again and waiting until the index stops
 * refreshing. The cases check that sameClipText and digestOf agree, that a copy replaces the clip
 * it repeats after each kind of change, how many files the index reads, and that files changed or
 * removed on disk are noticed.
 */
#include "AppFakes.h"
#include "StyledSamples.h"
#include "TestMain.h"
#include "model/ClipDigestIndex.h"
#include "model/StorageRegistry.h"
#include "model/StringDescription.h"
#include "model/StringsRegistry.h"

#include <QDir>
#include <QSaveFile>

// The duplicate check of the clip history answers from the digests it keeps
// in memory; these cases change the history and its files in every way the
// program and the user can, and then check that a copied text still replaces
// exactly the clip it repeats.
class ClipDigestIndexTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // One value per way the history or its files change in aCopyReplacesTheClipItRepeats.
    enum class Change { Insert, Remove, Move, Edit, Restart, FileReplaced };

    // Looks the history up before creating it, so after a restart the same name reaches the
    // storage read back from disk.
    StringStoragePtr history()
    {
        StorageRegistry &registry = StorageRegistry::sharedRegistry();
        if (StringStoragePtr found
            = registry.storageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType))
            return found;
        return registry.createStorageWithName(StorageRegistry::HistoryName, StringStorage::ClippingsType);
    }

    static void copy(const StringStoragePtr &storage, const QString &text)
    {
        storage->insertStringData(*StyledItem::archivedText(StyledText(text)), {});
    }

    static StyledItem &clipAt(const StringStoragePtr &storage, qsizetype index)
    {
        // Assumes every item of a clips storage is a StyledItem.
        return static_cast<StyledItem &>(*storage->storageDescription().at(index));
    }

    static QStringList texts(const StringStoragePtr &storage)
    {
        QStringList found;
        for (const StorageItemPtr &item : storage->storageDescription())
            found << static_cast<StyledItem &>(*item).string().value_or(StyledText()).string();
        return found;
    }

    // Writes a file the way another program would: a new file renamed over the old one.
    static void replaceFromOutside(const QString &path, const QString &text)
    {
        QSaveFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(*StyledItem::archivedText(StyledText(text)));
        QVERIFY(file.commit());
    }

    // QTRY_VERIFY polls with a timeout while events keep running, so a background refresh can
    // finish.
    static void waitForTheIndex() { QTRY_VERIFY(!ClipDigestIndex::instance().isRefreshing()); }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.model.debug=false"); }

    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    void theRuleAndTheDigestAgree_data()
    {
        QTest::addColumn<StyledText>("a");
        QTest::addColumn<StyledText>("b");
        QTest::addColumn<bool>("same");
        const StyledText pictureA = StyledText::fromPicture({ "picture A", "pic.png" });
        // The duplicate rule ignores letter case and style, and compares pictures by their data,
        // not by their file names.
        QTest::newRow("letter case") << StyledText("Hello") << StyledText("hELLO") << true;
        QTest::newRow("style") << StyledText("word") << StyledSamples::bold("word") << true;
        QTest::newRow("other words") << StyledText("one") << StyledText("two") << false;
        QTest::newRow("the same picture")
            << pictureA << StyledText::fromPicture({ "picture A", "b.png" }) << true;
        QTest::newRow("another picture")
            << pictureA << StyledText::fromPicture({ "picture B", "pic.png" }) << false;
    }

    void theRuleAndTheDigestAgree()
    {
        QFETCH(StyledText, a);
        QFETCH(StyledText, b);
        QFETCH(bool, same);
        QCOMPARE(ClipDigestIndex::sameClipText(a, b), same);
        // Only the equal case needs equal digests, since different texts may still share a digest.
        if (same)
            QCOMPARE(ClipDigestIndex::digestOf(a), ClipDigestIndex::digestOf(b));
    }

    // Starts from the history c, b, a (newest first), makes the change, then copies `copied`.
    void aCopyReplacesTheClipItRepeats_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QStringList>("expected");
        // NEW matches new regardless of case, so it replaces that clip and the copied spelling is
        // kept.
        QTest::newRow("after an insert") << Change::Insert << "NEW" << QStringList { "NEW", "c", "b", "a" };
        QTest::newRow("after a remove, the text comes back once")
            << Change::Remove << "b" << QStringList { "b", "c", "a" };
        // Moving index 2, the clip a, to the top gives a, c, b, and A then replaces a.
        QTest::newRow("after a move") << Change::Move << "A" << QStringList { "A", "c", "b" };
        QTest::newRow("the edited text is found")
            << Change::Edit << "edited" << QStringList { "edited", "c", "a" };
        // The digest of b was dropped by the edit, so copying b adds a new clip.
        QTest::newRow("the text before the edit is not")
            << Change::Edit << "b" << QStringList { "b", "c", "Edited", "a" };
        QTest::newRow("after a restart") << Change::Restart << "B" << QStringList { "B", "c", "a" };
        QTest::newRow("a file replaced by another program")
            << Change::FileReplaced << "outside" << QStringList { "outside", "c", "b" };
    }

    void aCopyReplacesTheClipItRepeats()
    {
        QFETCH(Change, change);
        QFETCH(QString, copied);
        QFETCH(QStringList, expected);
        StringStoragePtr storage = history();
        for (const char *text : { "a", "b", "c" })
            copy(storage, text);

        switch (change) {
        case Change::Insert:
            copy(storage, "new");
            break;
        case Change::Remove:
            // Index 1 of the newest-first history is b.
            storage->removePastedClip(1);
            break;
        case Change::Move:
            storage->stringMoveTop(storage->storageDescription().at(2), 2);
            break;
        case Change::Edit:
            clipAt(storage, 1).setString(StyledText("Edited"));
            break;
        case Change::Restart:
            AppFakes::resetSingletons();
            storage = history();
            waitForTheIndex();
            break;
        case Change::FileReplaced:
            replaceFromOutside(clipAt(storage, 2).filePath(), "Outside");
            // Waits until the index has read the new content, so the copy below is checked against
            // Outside and not against a.
            QTRY_COMPARE(ClipDigestIndex::instance().digestOf(clipAt(storage, 2)),
                ClipDigestIndex::digestOf(StyledText("Outside")));
            break;
        }
        copy(storage, copied);
        QCOMPARE(texts(storage), expected);
    }

    void aCopyLooksAtItsOwnFileOnly()
    {
        StringStoragePtr storage = history();
        for (int i = 0; i < 40; ++i)
            copy(storage, QString("clip %1").arg(i));
        // After the restart the index learns all 40 files on its own, which the size check
        // confirms.
        AppFakes::resetSingletons();
        storage = history();
        waitForTheIndex();
        const ClipDigestIndex &index = ClipDigestIndex::instance();
        QCOMPARE(index.size(), 40);
        const quint64 before = index.filesLookedAt();
        for (const char *text : { "x", "y", "z" })
            copy(storage, text);
        // Each new file is looked at once its folder tells of it, and no other file is.
        QTRY_VERIFY(index.filesLookedAt() >= before + 3 && !index.isRefreshing());
        // Up to 6 leaves room for each of the 3 new files to be read twice, but not for rereading
        // any of the 40 old ones.
        QVERIFY2(
            index.filesLookedAt() <= before + 6, qPrintable(QString::number(index.filesLookedAt() - before)));
        QCOMPARE(index.size(), 43);
    }

    void aClipFileRemovedFromOutsideIsForgotten()
    {
        StringStoragePtr storage = history();
        for (const char *text : { "a", "b", "c" })
            copy(storage, text);
        QCOMPARE(ClipDigestIndex::instance().size(), 3);
        // Removes b's file behind the storage's back, and the index is polled until it notices.
        QVERIFY(QFile::remove(clipAt(storage, 1).filePath()));
        QTRY_COMPARE(ClipDigestIndex::instance().size(), 2);
        // Asked for again, the missing file is known as missing.
        QCOMPARE(ClipDigestIndex::instance().digestOf(clipAt(storage, 1)), std::nullopt);
    }

    void theFilesOfEveryClipFolderAreWatchedAfterARestart()
    {
        StringStoragePtr storage = history();
        StringStoragePtr other = StorageRegistry::sharedRegistry().createStorageWithName(
            QStringLiteral("Other clips"), StringStorage::ClippingsType);
        // Both folders get clips, so the restart must watch the files of both, not only the
        // history.
        for (const char *text : { "a", "b" }) {
            copy(storage, text);
            copy(other, text);
        }
        AppFakes::resetSingletons();
        storage = history();
        other = StorageRegistry::sharedRegistry().storageWithName(
            QStringLiteral("Other clips"), StringStorage::ClippingsType);
        waitForTheIndex();
        for (const StringStoragePtr &clips : { storage, other }) {
            replaceFromOutside(clipAt(clips, 1).filePath(), "changed");
            QTRY_COMPARE(ClipDigestIndex::instance().digestOf(clipAt(clips, 1)),
                ClipDigestIndex::digestOf(StyledText("changed")));
        }
    }

    void aRestartLearnsTheDigestsAwayFromTheMainThread()
    {
        StringStoragePtr storage = history();
        for (const char *text : { "a", "b" })
            copy(storage, text);
        AppFakes::resetSingletons();
        storage = history();
        // The spy is connected before waiting, so the refreshed signal of the new index is caught
        // once its loading finishes.
        QSignalSpy refreshed(&ClipDigestIndex::instance(), &ClipDigestIndex::refreshed);
        QVERIFY(refreshed.wait());
        // Known now: the clip files are no longer needed to answer.
        QDir(storage->storagePath()).removeRecursively();
        QCOMPARE(ClipDigestIndex::instance().digestOf(clipAt(storage, 0)),
            ClipDigestIndex::digestOf(StyledText("b")));
    }
};

TALLOWFEN_TEST_MAIN(ClipDigestIndexTest)
#include "tst_clipdigestindex.moc"
