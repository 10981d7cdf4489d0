/*
 * Tests ZipArchive::zipFolderContents and ZipArchive::extractTo against real temporary folders,
 * with archives also written and read directly through libzip. Each test starts from an emptied
 * QTemporaryDir. writeStorages builds a sample folder, writeArchive makes archives with a chosen
 * entry name or a symbolic-link entry, and entriesOf lists the stored names in order. The checks
 * cover entry order and empty folders, owner-only permissions, replacement of an earlier archive,
 * and failures that name the offending path and keep earlier output. They also check that any
 * entry that would land outside the target folder is refused.
 */
#include "TestMain.h"
#include "UnprivilegedScope.h"
#include "backup/ZipArchive.h"

#include <QDir>
#include <sys/stat.h>
#include <zip.h>

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    // Parent folders are created first; QVERIFY returns from this helper only, so a failed open
    // skips the write.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file reads as an empty array.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A storages folder as the program keeps it: the archive, a storage folder
// with one clip and a storage folder that holds nothing yet.
void writeStorages(const QString &folder)
{
    writeFile(folder + "/storages.dat", "archive");
    writeFile(folder + "/History/clip.txt", "clip text");
    // Pinned holds nothing, so the archive has to keep it as a folder entry.
    QDir().mkpath(folder + "/Pinned");
}

// An archive written by hand, with entries another program could have made.
void writeArchive(const QString &zipPath, const QString &entryName, bool asSymbolicLink)
{
    int code = 0;
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(archive);
    static const char contents[] = "payload";
    // The buffer is static, and the last argument 0 keeps libzip from freeing it; sizeof minus one
    // leaves out the terminating NUL.
    zip_source_t *source = zip_source_buffer(archive, contents, sizeof contents - 1, 0);
    const zip_int64_t index = zip_file_add(archive, entryName.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    QVERIFY(index >= 0);
    if (asSymbolicLink)
        zip_file_set_external_attributes(
            archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, (S_IFLNK | 0777u) << 16);
    // zip_close writes the archive to disk and returns 0 on success.
    QCOMPARE(zip_close(archive), 0);
}

// The entry names of the archive in their stored order, as libzip reads them.
QStringList entriesOf(const QString &zipPath)
{
    int code = 0;
    // ZIP_CHECKCONS has libzip check the archive's consistency on opening.
    zip_t *archive = zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    // On failure the libzip code comes back as a single name, so a failed comparison prints it
    // instead of an empty list.
    if (!archive)
        return { QStringLiteral("no archive: libzip error %1").arg(code) };
    QStringList names;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count; ++index)
        names << QString::fromUtf8(zip_get_name(archive, zip_uint64_t(index), ZIP_FL_ENC_GUESS));
    // zip_discard closes the read-only archive without writing anything.
    zip_discard(archive);
    return names;
}

} // namespace

class ZipArchiveTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        // The temporary folder is emptied and recreated before each test, so no archive or folder
        // carries over.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
    }

    void zipHoldsFilesAndEmptyFoldersInOrder()
    {
        writeStorages(path("Storages"));
        QVERIFY(ZipArchive::zipFolderContents(path("Storages"), path("storages.zip")));
        // Files come before the empty folder's entry, which ends in a slash.
        QCOMPARE(
            entriesOf(path("storages.zip")), QStringList({ "storages.dat", "History/clip.txt", "Pinned/" }));
        // 0x0077 covers the group and other bits of QFile::Permissions, so the archive may be read
        // and written by its owner only.
        QCOMPARE(QFile::permissions(path("storages.zip")) & 0x0077, QFile::Permissions());

        QVERIFY(ZipArchive::extractTo(path("storages.zip"), path("extracted")));
        QCOMPARE(readFile(path("extracted/History/clip.txt")), QByteArray("clip text"));
        QCOMPARE(readFile(path("extracted/storages.dat")), QByteArray("archive"));
        QVERIFY(QFileInfo(path("extracted/Pinned")).isDir());
    }

    void rebuildReplacesTheWholeArchive()
    {
        writeStorages(path("Storages"));
        QVERIFY(ZipArchive::zipFolderContents(path("Storages"), path("storages.zip")));
        QVERIFY(QDir(path("Storages/History")).removeRecursively());
        // The second zip lacks the removed History folder, showing it replaced the archive rather
        // than adding to it.
        QVERIFY(ZipArchive::zipFolderContents(path("Storages"), path("storages.zip")));
        QCOMPARE(entriesOf(path("storages.zip")), QStringList({ "storages.dat", "Pinned/" }));
    }

    void missingFolderWritesNothing()
    {
        const auto zipped = ZipArchive::zipFolderContents(path("Storages"), path("storages.zip"));
        QVERIFY(!zipped);
        // The error names the missing folder, and no archive file is created.
        QVERIFY(zipped.error().contains(path("Storages")));
        QVERIFY(!QFileInfo::exists(path("storages.zip")));
    }

    void emptyFolderGivesAnEmptyArchive()
    {
        QDir().mkpath(path("Storages"));
        QVERIFY(ZipArchive::zipFolderContents(path("Storages"), path("storages.zip")));
        // An empty folder gives an archive of exactly EmptyArchiveSize bytes with no entries, and
        // extracting it yields an empty folder.
        QCOMPARE(QFileInfo(path("storages.zip")).size(), ZipArchive::EmptyArchiveSize);
        QCOMPARE(entriesOf(path("storages.zip")), QStringList());
        QVERIFY(ZipArchive::extractTo(path("storages.zip"), path("extracted")));
        QVERIFY(QDir(path("extracted")).isEmpty());
    }

    void unreadableFileFailsNamingItAndKeepsTheEarlierArchive()
    {
        writeStorages(path("Storages"));
        QVERIFY(ZipArchive::zipFolderContents(path("Storages"), path("storages.zip")));
        const QByteArray earlier = readFile(path("storages.zip"));
        writeFile(path("Storages/History/secret.txt"), "secret");
        // The new file gets no permissions at all while the folders leading to it are opened, so
        // only the file itself cannot be read.
        QFile::setPermissions(path("Storages/History/secret.txt"), QFile::Permissions());
        for (const QString &folder : { m_dir.path(), path("Storages"), path("Storages/History") })
            UnprivilegedScope::openToEveryone(folder);
        // 0x6666 grants read and write to owner, user, group and others, so the old archive is not
        // protected by its own permissions.
        QFile::setPermissions(path("storages.zip"), QFile::Permissions(0x6666));

        UnprivilegedScope unprivileged;
        const auto zipped = ZipArchive::zipFolderContents(path("Storages"), path("storages.zip"));
        QVERIFY(!zipped);
        // The failing zip must name the unreadable file, and the earlier archive must stay byte
        // for byte.
        QVERIFY2(zipped.error().contains(path("Storages/History/secret.txt")), qPrintable(zipped.error()));
        QCOMPARE(readFile(path("storages.zip")), earlier);
    }

    void symbolicLinksAreLeftOut()
    {
        writeStorages(path("Storages"));
        writeFile(path("outside/private.txt"), "not for the archive");
        // A linked file and a linked folder point outside Storages; neither appears, so the
        // entries equal those without links.
        QVERIFY(QFile::link(path("outside/private.txt"), path("Storages/linked.txt")));
        QVERIFY(QFile::link(path("outside"), path("Storages/History/linked folder")));
        QVERIFY(ZipArchive::zipFolderContents(path("Storages"), path("storages.zip")));
        QCOMPARE(
            entriesOf(path("storages.zip")), QStringList({ "storages.dat", "History/clip.txt", "Pinned/" }));
    }

    void extractRefusesEntriesLeavingTheFolder_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("symbolicLink");
        // An absolute path into the test folder itself.
        QTest::newRow("absolute") << m_dir.filePath("escaped.txt") << false;
        QTest::newRow("parent") << "../escaped.txt" << false;
        QTest::newRow("nested parent") << "History/../../escaped.txt" << false;
        // Backslash and drive-letter forms are refused whichever platform reads them.
        QTest::newRow("backslash") << "..\\escaped.txt" << false;
        QTest::newRow("drive letter") << "C:/escaped.txt" << false;
        // A plain name, but stored as a symbolic link.
        QTest::newRow("symbolic link") << "escaped.txt" << true;
    }

    void extractRefusesEntriesLeavingTheFolder()
    {
        QFETCH(QString, entry);
        QFETCH(bool, symbolicLink);
        writeArchive(path("evil.zip"), entry, symbolicLink);
        // The target lies inside sub, so an entry one level up would land in sub/escaped.txt,
        // which is checked below.
        const auto extracted = ZipArchive::extractTo(path("evil.zip"), path("sub/extracted"));
        QVERIFY(!extracted);
        // The error names the refused entry, and afterwards neither the target folder nor any
        // escaped file exists.
        QVERIFY2(extracted.error().contains(entry), qPrintable(extracted.error()));
        QVERIFY(!QFileInfo::exists(path("sub/extracted")));
        QVERIFY(!QFileInfo::exists(path("escaped.txt")));
        QVERIFY(!QFileInfo::exists(path("sub/escaped.txt")));
    }

    void extractNeedsAFreshFolder()
    {
        writeArchive(path("plain.zip"), "note.txt", false);
        // The target already exists, though empty, so extraction fails and writes nothing into it.
        QDir().mkpath(path("extracted"));
        QVERIFY(!ZipArchive::extractTo(path("plain.zip"), path("extracted")));
        QVERIFY(QDir(path("extracted")).isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(ZipArchiveTest)
#include "tst_ziparchive.moc"
