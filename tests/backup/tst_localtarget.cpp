/*
 * Checks LocalTarget, which backs items up into a folder the user picks and restores them from it.
 * The helpers drive the target the way the program does. chooseFolder answers the file panel and
 * runs prepare, then backUp or fetched handles one item. answerOf turns each completion callback
 * into a Result and checks whether the step answered within the call or later. init writes live
 * preferences, one storage file and one in-memory shortcut before each test, and contentsOf
 * snapshots folders so tests can show what changed and what did not. The last test covers building
 * a StoragesZip and its failure when the storages are missing.
 */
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
#include "platform/fake/FakeFilePanels.h"

#include <QDir>
#include <functional>
#include <optional>

namespace {

// Creates missing parent folders first; if the open fails, QVERIFY records the failure and returns
// from this helper only.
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
    // A missing or unreadable file yields an empty array, which compares equal to an empty file.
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
        // Keys are paths relative to the folder, and folders map to a fixed marker, so snapshots
        // taken under two different roots compare equal when their trees match.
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

// Starts one step and returns what it answered. A backup's copy must answer after the call returned
// (then it is waited for); the folder's check answers before.
Result<void> answerOf(const std::function<void(const Completion &)> &start, bool answersLater)
{
    std::optional<Result<void>> answer;
    start([&answer](bool success, const QString &error) {
        answer = success ? Result<void>() : Result<void>::failure(error);
    });
    // A step that must answer within the call has to have answered by now; no answer becomes a
    // failure instead of a wait.
    if (!answersLater)
        return answer ? *answer : Result<void>::failure("did not complete before returning");
    // A step that must answer later but answered inside the call is a failure, so a callback fired
    // too early is caught.
    if (answer)
        return Result<void>::failure("completed before the call returned");
    // qWaitFor runs the event loop until the answer arrives or its default timeout of five seconds
    // passes.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }))
        return Result<void>::failure("never completed");
    return *answer;
}

// The user picks the folder in the panel the target opens before a run; the target then checks it.
Result<void> chooseFolder(LocalTarget &target, const QString &folder, bool forRestore)
{
    // The cast relies on AppFakes having installed FakeFilePanels behind the FilePanels interface.
    auto &panels = static_cast<FakeFilePanels &>(Platform::get<FilePanels>());
    std::optional<BackupTarget::Readiness> readiness;
    const auto ready = [&readiness](BackupTarget::Readiness answered) { readiness = answered; };
    // Backup and restore ask through different calls; both open the panel and report readiness
    // through ready.
    forRestore ? target.getReadyToRestore(ready) : target.getReady(ready);
    // answer picks the folder in the pending panel. If no panel was waiting, or readiness is
    // anything but Ready, prepare is never reached.
    if (!panels.answer(folder) || readiness != BackupTarget::Readiness::Ready)
        return Result<void>::failure("the folder panel did not answer");
    // prepare checks the chosen folder and must answer before returning.
    return answerOf([&](const Completion &done) { target.prepare(done); }, false);
}

Result<void> backUp(BackupItem::Kind kind, const QString &folder)
{
    LocalTarget target;
    // A failed choice is returned unchanged, so its error text reaches the caller.
    if (auto chosen = chooseFolder(target, folder, false); !chosen)
        return chosen;
    // The copy itself must answer only after backUp has returned.
    return answerOf([&](const Completion &done) { target.backUp(kind, done); }, true);
}

// The copy a restore from the folder takes the item from.
Result<QString> fetched(BackupItem::Kind kind, const QString &folder)
{
    LocalTarget target;
    if (auto chosen = chooseFolder(target, folder, true); !chosen)
        return Result<QString>::failure(chosen.error());
    std::optional<Result<QString>> answer;
    // The folder's copy is used where it is, so no staging place is given.
    target.fetch(kind, QString(), [&answer](bool success, const QString &error, const QString &path) {
        answer = success ? Result<QString>(path) : Result<QString>::failure(error);
    });
    // fetch must have answered before returning; otherwise this is a failure.
    return answer ? *answer : Result<QString>::failure("did not answer before returning");
}

void addShortcut(const QString &name)
{
    // A null parent and index 0 put the shortcut first among the roots.
    MDict::instance().insertNode(ShortcutSamples::shortcut(name, QStringLiteral("expansion")), nullptr, 0);
}

} // namespace

class LocalTargetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // One temporary folder serves every test of the class; init wipes and recreates its backup
    // subfolder.
    QTemporaryDir m_dir;

    QString backupFolder() const { return m_dir.filePath("backup"); }

    static void backUpEverything(const QString &folder)
    {
        // Each kind runs with a new target and its own folder choice, as three separate runs.
        for (auto kind : { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages }) {
            const auto done = backUp(kind, folder);
            // QVERIFY2 inside this helper returns only from the helper, so the calling test goes
            // on after a failure.
            QVERIFY2(done, qPrintable(done.error()));
        }
    }

private slots:
    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        QDir(backupFolder()).removeRecursively();
        QDir().mkpath(backupFolder());

        // Preferences and one storage file are written to disk, while the shortcut exists only in
        // memory until a backup saves it.
        writeFile(livePath(BackupItem::General), "preferences");
        writeFile(livePath(BackupItem::Storages) + "/History/clip.txt", "clip");
        addShortcut("addr");
    }
    void cleanup() { m_fakes.reset(); }

    void backupHoldsTheThreeLiveItems()
    {
        backUpEverything(backupFolder());
        // The folder holds exactly the three items, with nothing hidden besides them.
        QCOMPARE(QDir(backupFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
            QStringList({ "com.brindlecove.tallowfen.plist", "com.brindlecove.tallowfen.shortcut.plist",
                "Storages" }));
        QCOMPARE(readFile(backupFolder() + "/com.brindlecove.tallowfen.plist"), QByteArray("preferences"));
        // The tree in memory was saved before the copy: the live file did not exist before.
        QCOMPARE(readFile(backupFolder() + "/com.brindlecove.tallowfen.shortcut.plist"),
            readFile(livePath(BackupItem::Shortcuts)));
        QVERIFY(readFile(livePath(BackupItem::Shortcuts)).contains("addr"));
        QCOMPARE(contentsOf(backupFolder() + "/Storages"), contentsOf(livePath(BackupItem::Storages)));
        // 0x0077 covers every group and other bit of QFile::Permissions, so the copied storage
        // file must grant none of them.
        QCOMPARE(
            QFile::permissions(backupFolder() + "/Storages/History/clip.txt") & 0x0077, QFile::Permissions());
    }

    void shortcutsOnlyLeaveTheOtherItemsAsTheyWere()
    {
        // The snapshot after a full backup; all three live items then change, but only shortcuts
        // are backed up again.
        backUpEverything(backupFolder());
        const auto earlier = contentsOf(backupFolder());
        addShortcut("sig");
        writeFile(livePath(BackupItem::General), "changed preferences");
        writeFile(livePath(BackupItem::Storages) + "/History/other.txt", "another clip");

        QVERIFY(backUp(BackupItem::Shortcuts, backupFolder()));
        auto now = contentsOf(backupFolder());
        // take removes the shortcut entry from the new snapshot while checking that it holds the
        // new shortcut, so the rest must equal the old snapshot without that entry.
        QVERIFY(now.take("com.brindlecove.tallowfen.shortcut.plist").contains("sig"));
        auto expected = earlier;
        expected.remove("com.brindlecove.tallowfen.shortcut.plist");
        QCOMPARE(now, expected);
    }

    // A restore takes each item from the folder as it stands there; the live item stays until the restore
    // replaces it.
    void restoreTakesTheFoldersCopy()
    {
        backUpEverything(backupFolder());
        writeFile(livePath(BackupItem::General), "changed preferences");
        for (auto kind : { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages }) {
            // Each copy is taken from inside the backup folder itself, at the item's file name.
            const auto copy = fetched(kind, backupFolder());
            QVERIFY2(copy, qPrintable(copy.error()));
            QCOMPARE(*copy, QDir(backupFolder()).filePath(BackupItem::fileName(kind)));
        }
        // Fetching left the live preferences alone: they keep the change made after the backup.
        QCOMPARE(readFile(livePath(BackupItem::General)), QByteArray("changed preferences"));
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
        // init leaves the backup folder empty, so every kind is missing and answers with its own
        // message.
        const auto copy = fetched(kind, backupFolder());
        QVERIFY(!copy);
        QCOMPARE(copy.error(), text);
    }

    void foldersOverlappingTheLiveDataAreRefused_data()
    {
        QTest::addColumn<BackupItem::Kind>("kind");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("isRestore");
        // Each row names a folder on or around the live data: a parent of the shortcut file or of
        // the storages, the storages folder itself, or a folder inside it. The last two rows
        // restore from such folders.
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
        // Snapshots of both live roots are taken before the attempt; preferences are compared only
        // for backups, application support for every row.
        const auto config = contentsOf(AppFolders::preferences());
        const auto data = contentsOf(AppFolders::applicationSupport());

        // A fetch result is wrapped in a ResultError, so both roads give one error to check.
        const ResultError refused = isRestore ? ResultError(fetched(kind, folder)) : backUp(kind, folder);
        QVERIFY2(refused.error().contains("own data"), qPrintable(refused.error()));
        if (!isRestore)
            QCOMPARE(contentsOf(AppFolders::preferences()), config);
        QCOMPARE(contentsOf(AppFolders::applicationSupport()), data);
    }

    void readOnlyFolderKeepsTheEarlierBackup()
    {
        backUpEverything(backupFolder());
        const auto earlier = contentsOf(backupFolder());
        writeFile(livePath(BackupItem::General), "changed preferences");
        // Walks upward from the folder of the live preferences while still under the test's
        // temporary folder or home, opening each one so the live file can be reached inside the
        // scope below.
        for (QString folder = QFileInfo(livePath(BackupItem::General)).path();
             folder.startsWith(m_dir.path()) || folder.startsWith(QDir::homePath());
             folder = QFileInfo(folder).path())
            UnprivilegedScope::openToEveryone(folder);
        UnprivilegedScope::openToEveryone(m_dir.path());
        // 0x4444 lets owner, user, group and other read the live file but nobody write it, and
        // 0x5555 lets everyone read and enter the backup folder but nobody write there.
        QFile::setPermissions(livePath(BackupItem::General), QFile::Permissions(0x4444));
        QFile::setPermissions(backupFolder(), QFile::Permissions(0x5555));

        {
            UnprivilegedScope unprivileged;
            // Run inside the scope, the backup cannot write into the folder, and its error must
            // name that folder.
            const auto done = backUp(BackupItem::General, backupFolder());
            QVERIFY(!done);
            QVERIFY2(done.error().contains(backupFolder()), qPrintable(done.error()));
        }
        // 0x7700 gives owner and user full rights again, so the folder can be read for the
        // snapshot.
        QFile::setPermissions(backupFolder(), QFile::Permissions(0x7700));
        // The refused run left the earlier backup exactly as it was.
        QCOMPARE(contentsOf(backupFolder()), earlier);
    }

    void storagesZipIsRebuiltBesideTheStorages()
    {
        std::optional<QString> zip;
        // The zip must be built and answered before createStoragesZip returns, since zip is
        // checked right after.
        StoragesZip::createStoragesZip([&zip](bool success, const QString &error, const QString &path) {
            QVERIFY2(success, qPrintable(error));
            zip = path;
        });
        QVERIFY(zip);
        QCOMPARE(*zip, QDir(AppFolders::applicationSupport()).filePath("storages.zip"));
        // Extracting into a fresh folder lets its snapshot be compared with the live storages.
        QVERIFY(ZipArchive::extractTo(*zip, m_dir.filePath("unzipped")));
        // The registry saved its archive first, so the zip holds it.
        QVERIFY(QFileInfo::exists(m_dir.filePath("unzipped/storages.dat")));
        QCOMPARE(contentsOf(m_dir.filePath("unzipped")), contentsOf(livePath(BackupItem::Storages)));

        // With the live storages gone, a second build must fail within the call, give an empty
        // path and leave no file at StoragesZip::path().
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
