#include "AppFakes.h"
#include "ShortcutSamples.h"
#include "TestMain.h"
#include "UnprivilegedScope.h"
#include "backup/LocalTarget.h"
#include "backup/StoragesZip.h"
#include "backup/ZipArchive.h"
#include "foundation/AppFolders.h"
#include "model/MDict.h"
#include "model/StorageRegistry.h"

#include <QDir>
#include <functional>
#include <optional>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry below the folder, hidden ones too, with the contents of its files.
QMap<QString, QByteArray> contentsOf(const QString &folder)
{
    QMap<QString, QByteArray> contents;
    QDirIterator it(
        folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        contents.insert(QDir(folder).relativeFilePath(info.filePath()),
            info.isDir() ? "<folder>" : readFile(info.filePath()));
    }
    return contents;
}

QString livePath(BackupItem::Kind kind)
{
    return BackupItem::livePath(kind);
}

using Completion = std::function<void(bool, const QString &)>;

// Starts one operation and returns what its completion answered. A backup must
// answer after the call returned (then it is waited for); a restore answers before.
Result<void> answerOf(const std::function<void(const Completion &)> &start, bool answersLater)
{
    std::optional<Result<void>> answer;
    start([&answer](bool success, const QString &error) {
        answer = success ? Result<void>() : Result<void>::failure(error);
    });
    if (!answersLater)
        return answer ? *answer : Result<void>::failure("did not complete before returning");
    if (answer)
        return Result<void>::failure("completed before the call returned");
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }))
        return Result<void>::failure("never completed");
    return *answer;
}

Result<void> backUp(BackupItem::Kind kind, const QString &folder)
{
    LocalTarget target;
    return answerOf(
        [&](const Completion &completion) {
            switch (kind) {
            case BackupItem::General:
                return target.backupGeneralPreferencesLocally(folder, completion);
            case BackupItem::Shortcuts:
                return target.backupShortcutsLocally(folder, completion);
            case BackupItem::Storages:
                return target.backupStoragesLocally(folder, completion);
            }
        },
        true);
}

Result<void> restore(BackupItem::Kind kind, const QString &folder)
{
    LocalTarget target;
    return answerOf(
        [&](const Completion &completion) {
            switch (kind) {
            case BackupItem::General:
                return target.restoreGeneralPreferencesFromLocalPath(folder, completion);
            case BackupItem::Shortcuts:
                return target.restoreShortcutsFromLocalPath(folder, completion);
            case BackupItem::Storages:
                return target.restoreStoragesFromLocalPath(folder, completion);
            }
        },
        false);
}

void addShortcut(const QString &name)
{
    MDict::instance().insertNode(ShortcutSamples::shortcut(name, QStringLiteral("expansion")), nullptr, 0);
}

} // namespace

class LocalTargetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    QTemporaryDir m_dir;

    QString backupFolder() const { return m_dir.filePath("backup"); }

    static void backUpEverything(const QString &folder)
    {
        for (auto kind : { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages }) {
            const auto done = backUp(kind, folder);
            QVERIFY2(done, qPrintable(done.error()));
        }
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        QDir(backupFolder()).removeRecursively();
        QDir().mkpath(backupFolder());

        writeFile(livePath(BackupItem::General), "preferences");
        writeFile(livePath(BackupItem::Storages) + "/History/clip.txt", "clip");
        addShortcut("addr");
    }
    void cleanup() { m_fakes.reset(); }

    void backupHoldsTheThreeLiveItems()
    {
        backUpEverything(backupFolder());
        QCOMPARE(QDir(backupFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({ "com.brindlecove.tallowfen.plist", "com.brindlecove.tallowfen.shortcut.plist",
                "Storages" }));
        QCOMPARE(readFile(backupFolder() + "/com.brindlecove.tallowfen.plist"), QByteArray("preferences"));
        // The tree in memory was saved before the copy: the live file did not exist before.
        QCOMPARE(readFile(backupFolder() + "/com.brindlecove.tallowfen.shortcut.plist"),
            readFile(livePath(BackupItem::Shortcuts)));
        QVERIFY(readFile(livePath(BackupItem::Shortcuts)).contains("addr"));
        QCOMPARE(contentsOf(backupFolder() + "/Storages"), contentsOf(livePath(BackupItem::Storages)));
        QCOMPARE(
            QFile::permissions(backupFolder() + "/Storages/History/clip.txt") & 0x0077, QFile::Permissions());
    }

    void shortcutsOnlyLeaveTheOtherItemsAsTheyWere()
    {
        backUpEverything(backupFolder());
        const auto earlier = contentsOf(backupFolder());
        addShortcut("sig");
        writeFile(livePath(BackupItem::General), "changed preferences");
        writeFile(livePath(BackupItem::Storages) + "/History/other.txt", "another clip");

        QVERIFY(backUp(BackupItem::Shortcuts, backupFolder()));
        auto now = contentsOf(backupFolder());
        QVERIFY(now.take("com.brindlecove.tallowfen.shortcut.plist").contains("sig"));
        auto expected = earlier;
        expected.remove("com.brindlecove.tallowfen.shortcut.plist");
        QCOMPARE(now, expected);
    }

    void restoreReplacesTheLiveItem()
    {
        backUpEverything(backupFolder());
        writeFile(livePath(BackupItem::General), "changed preferences");
        QVERIFY(QDir(livePath(BackupItem::Storages)).removeRecursively());
        writeFile(livePath(BackupItem::Storages) + "/Notes/note.txt", "note");

        QVERIFY(restore(BackupItem::General, backupFolder()));
        QVERIFY(restore(BackupItem::Storages, backupFolder()));
        QCOMPARE(readFile(livePath(BackupItem::General)), QByteArray("preferences"));
        QCOMPARE(contentsOf(livePath(BackupItem::Storages)), contentsOf(backupFolder() + "/Storages"));
    }

    void restoreFromAFolderWithoutTheItem_data()
    {
        QTest::addColumn<BackupItem::Kind>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("general") << BackupItem::General << "No general preferences file found";
        QTest::newRow("shortcuts") << BackupItem::Shortcuts << "No shortcuts file found";
        QTest::newRow("storages") << BackupItem::Storages << "No storages folder found";
    }

    void restoreFromAFolderWithoutTheItem()
    {
        QFETCH(BackupItem::Kind, kind);
        QFETCH(QString, text);
        const auto live = contentsOf(AppFolders::applicationSupport());
        const auto restored = restore(kind, backupFolder());
        QVERIFY(!restored);
        QCOMPARE(restored.error(), text);
        QCOMPARE(contentsOf(AppFolders::applicationSupport()), live);
    }

    void foldersOverlappingTheLiveDataAreRefused_data()
    {
        QTest::addColumn<BackupItem::Kind>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("isRestore");
        const QString storages = StorageRegistry::storagesPath();
        QTest::newRow("holds the shortcut file")
            << BackupItem::Shortcuts << AppFolders::preferences() << false;
        QTest::newRow("holds the storages")
            << BackupItem::Storages << AppFolders::applicationSupport() << false;
        QTest::newRow("is the storages") << BackupItem::Storages << storages << false;
        QTest::newRow("inside the storages") << BackupItem::Storages << storages + "/History" << false;
        QTest::newRow("general into the storages") << BackupItem::General << storages + "/History" << false;
        QTest::newRow("shortcuts into the storages")
            << BackupItem::Shortcuts << storages + "/History" << false;
        QTest::newRow("restore from the live folder")
            << BackupItem::Storages << AppFolders::applicationSupport() << true;
        QTest::newRow("restore from inside") << BackupItem::Storages << storages + "/History" << true;
    }

    void foldersOverlappingTheLiveDataAreRefused()
    {
        QFETCH(BackupItem::Kind, kind);
        QFETCH(QString, folder);
        QFETCH(bool, isRestore);
        if (isRestore) // the folder must hold the item for the overlap to matter
            QDir().mkpath(QDir(folder).filePath(BackupItem::fileName(kind)));
        const auto config = contentsOf(AppFolders::preferences());
        const auto data = contentsOf(AppFolders::applicationSupport());

        const auto done = isRestore ? restore(kind, folder) : backUp(kind, folder);
        QVERIFY(!done);
        QVERIFY2(done.error().contains("own data"), qPrintable(done.error()));
        if (!isRestore)
            QCOMPARE(contentsOf(AppFolders::preferences()), config);
        QCOMPARE(contentsOf(AppFolders::applicationSupport()), data);
    }

    void readOnlyFolderKeepsTheEarlierBackup()
    {
        backUpEverything(backupFolder());
        const auto earlier = contentsOf(backupFolder());
        writeFile(livePath(BackupItem::General), "changed preferences");
        for (QString folder = QFileInfo(livePath(BackupItem::General)).path();
             folder.startsWith(m_dir.path()) || folder.startsWith(QDir::homePath());
             folder = QFileInfo(folder).path())
            UnprivilegedScope::openToEveryone(folder);
        UnprivilegedScope::openToEveryone(m_dir.path());
        QFile::setPermissions(livePath(BackupItem::General), QFile::Permissions(0x4444));
        QFile::setPermissions(backupFolder(), QFile::Permissions(0x5555));

        {
            UnprivilegedScope unprivileged;
            const auto done = backUp(BackupItem::General, backupFolder());
            QVERIFY(!done);
            QVERIFY2(done.error().contains(backupFolder()), qPrintable(done.error()));
        }
        QFile::setPermissions(backupFolder(), QFile::Permissions(0x7700));
        QCOMPARE(contentsOf(backupFolder()), earlier);
    }

    void storagesZipIsRebuiltBesideTheStorages()
    {
        std::optional<QStringList> entries;
        StoragesZip::createStoragesZip([&entries](bool success, const QString &error, const QString &path) {
            QVERIFY2(success, qPrintable(error));
            QCOMPARE(path, QDir(AppFolders::applicationSupport()).filePath("storages.zip"));
            entries = *ZipArchive::listEntries(path);
        });
        QVERIFY(entries);
        // The registry saved its archive first, so the zip holds it.
        QCOMPARE(*entries, QStringList({ "storages.dat", "History/clip.txt" }));

        QVERIFY(QDir(livePath(BackupItem::Storages)).removeRecursively());
        bool answered = false;
        StoragesZip::createStoragesZip([&answered](bool success, const QString &error, const QString &path) {
            answered = true;
            QVERIFY(!success);
            QCOMPARE(error, "No storages files available to zip");
            QVERIFY(path.isEmpty());
        });
        QVERIFY(answered);
        QVERIFY(!QFileInfo::exists(StoragesZip::path()));
    }
};

TALLOWFEN_TEST_MAIN(LocalTargetTest)
#include "tst_localtarget.moc"
