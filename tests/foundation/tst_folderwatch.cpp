/*
 * Runs FolderWatch on real folders, in a fresh temporary directory for each test, and checks which
 * paths fileChanged names and when folderGone fires. Each change is made by a different means: a
 * write in place, a rename over the file, a removal, a move out and a time change. The spies'
 * signals are reduced by named to unique paths in the order first seen. Each check waits with QTRY
 * until the expected path appears and then asserts that nothing else was named.
 */
#include "TestMain.h"
#include "foundation/FolderWatch.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSignalSpy>

enum class Change { Write, Replace, Remove, MoveOut, Touch };
Q_DECLARE_METATYPE(Change)

// The folder watch on real folders: which file it names for each kind of change.
class FolderWatchTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    QString path(const QString &name) const { return m_dir->filePath(name); }

    static bool write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // Returns false if the file cannot be opened or if fewer bytes than asked are written.
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    // The paths the watch named, without repeats, in order.
    static QStringList named(const QSignalSpy &spy)
    {
        QStringList paths;
        for (const QList<QVariant> &signal : spy) {
            if (!paths.contains(signal.at(0).toString()))
                paths << signal.at(0).toString();
        }
        return paths;
    }

private slots:
    void init()
    {
        // A new directory for each test keeps a folder moved or made by one test from reaching the
        // next; replacing the pointer deletes the previous directory.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(path("watched")) && QDir().mkpath(path("elsewhere")));
        QVERIFY(write(path("watched/old.txt"), "old"));
    }

    void eachChangeNamesItsFile_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("written in place") << Change::Write;
        QTest::newRow("replaced by a rename") << Change::Replace;
        QTest::newRow("removed") << Change::Remove;
        QTest::newRow("moved out") << Change::MoveOut;
        QTest::newRow("its time set") << Change::Touch;
    }
    void eachChangeNamesItsFile()
    {
        QFETCH(Change, change);
        FolderWatch watch;
        QVERIFY(watch.addFolder(path("watched")));
        QSignalSpy changed(&watch, &FolderWatch::fileChanged);
        const QString file = path("watched/old.txt");
        switch (change) {
        case Change::Write:
            QVERIFY(write(file, "new"));
            break;
        // QSaveFile writes a temporary file in the same folder and renames it over old.txt on
        // commit, so the file is replaced rather than written in place.
        case Change::Replace: {
            QSaveFile saved(file);
            QVERIFY(saved.open(QIODevice::WriteOnly));
            saved.write("new");
            QVERIFY(saved.commit());
            break;
        }
        case Change::Remove:
            QVERIFY(QFile::remove(file));
            break;
        case Change::MoveOut:
            QVERIFY(QFile::rename(file, path("elsewhere/old.txt")));
            break;
        // Only the modification time changes; the contents stay "old".
        case Change::Touch: {
            QFile touched(file);
            QVERIFY(touched.open(QIODevice::ReadWrite));
            QVERIFY(touched.setFileTime(
                QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
            break;
        }
        }
        QTRY_VERIFY(named(changed).contains(file));
        // A temporary file of the rename is named too; nothing outside the folder is.
        for (const QString &named : named(changed))
            QVERIFY2(named.startsWith(path("watched/")), qPrintable(named));
    }

    void filesOfOtherFoldersAreNotNamed()
    {
        // The subfolder exists before the watch starts, so its file tests that the watch does not
        // reach into subfolders.
        QVERIFY(QDir().mkpath(path("watched/sub")));
        FolderWatch watch;
        QVERIFY(watch.addFolder(path("watched")));
        QSignalSpy changed(&watch, &FolderWatch::fileChanged);
        QVERIFY(write(path("elsewhere/other.txt"), "x"));
        QVERIFY(write(path("watched/sub/deeper.txt"), "x"));
        QVERIFY(write(path("watched/last.txt"), "x")); // comes after the others
        QTRY_VERIFY(named(changed).contains(path("watched/last.txt")));
        // The other two writes happened first, so once last.txt has been seen, any report of them
        // would already be in the spy.
        QCOMPARE(named(changed), QStringList { path("watched/last.txt") });
    }

    void aFolderMovedAwayIsLetGo()
    {
        FolderWatch watch;
        // Adding a folder that does not exist fails and leaves the watch usable.
        QVERIFY(!watch.addFolder(path("missing")));
        QVERIFY(watch.addFolder(path("watched")));
        QSignalSpy gone(&watch, &FolderWatch::folderGone);
        QSignalSpy changed(&watch, &FolderWatch::fileChanged);
        QVERIFY(QDir().rename(path("watched"), path("moved")));
        QTRY_COMPARE(gone.size(), 1);
        QCOMPARE(gone.first().at(0).toString(), path("watched"));
        // The moved folder's files are no longer told under the old name.
        QVERIFY(write(path("moved/old.txt"), "new"));
        // The folder is re-created under the old name and added again after the watch let it go;
        // the final compare shows that neither the folder's rename nor the write in the moved
        // folder was named.
        QVERIFY(QDir().mkpath(path("watched")));
        QVERIFY(watch.addFolder(path("watched")));
        QVERIFY(write(path("watched/again.txt"), "x"));
        QTRY_VERIFY(named(changed).contains(path("watched/again.txt")));
        QCOMPARE(named(changed), QStringList { path("watched/again.txt") });
    }
};

TALLOWFEN_TEST_MAIN(FolderWatchTest)
#include "tst_folderwatch.moc"
