/*
 * Tests PrivateFiles on a temporary folder. tighten() must make the data folder private at once
 * and its contents later, and restrictNewFiles() must make files and folders created afterwards
 * private to their owner while keeping the umask it replaced. The helpers read and set permission
 * bits with POSIX stat and chmod.
 */
#include "TestMain.h"
#include "foundation/PrivateFiles.h"
#include "foundation/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <sys/stat.h>

namespace {

int modeOf(const QString &path)
{
    struct stat info = {};
    // Masking with 07777 keeps only the permission bits and drops the file-type bits; a failed
    // stat gives -1, which matches no expected mode.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

void make(const QString &path, int mode)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

} // namespace

class PrivateFilesTest : public QObject
{
    Q_OBJECT

private slots:
    void filesOfAnEarlierVersionAreTightened()
    {
        QTemporaryDir dir;
        const QString root = dir.filePath("tallowfen");
        make(root + "/Storages/History/0.rtfd", 0644);
        make(root + "/Scripts/run.sh", 0755);
        QVERIFY(::chmod(QFile::encodeName(root + "/Storages").constData(), 0755) == 0);
        QVERIFY(QFile::link(root + "/Storages/History/0.rtfd", root + "/link"));

        PrivateFiles::tighten(root);
        // No other user can enter the folder from the moment it returns.
        QCOMPARE(modeOf(root), 0700);
        // Deeper entries are changed on the global thread pool after tighten() returns, so the
        // test waits before checking them.
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(modeOf(root + "/Storages"), 0700);
        QCOMPARE(modeOf(root + "/Storages/History"), 0700);
        QCOMPARE(modeOf(root + "/Storages/History/0.rtfd"), 0600);
        // Execute bits survive: 0755 becomes 0700, while 0644 becomes 0600.
        QCOMPARE(modeOf(root + "/Scripts/run.sh"), 0700);
    }

    void newFilesAndFoldersArePrivate()
    {
        // A known umask of 022 is set first, so inheritedUmask() can be checked against it; the
        // old umask is restored at the end.
        const mode_t before = ::umask(022);
        PrivateFiles::restrictNewFiles();
        QTemporaryDir dir;
        const QString path = dir.filePath("made/by/us/file.plist");
        QVERIFY(PropertyList::writeFile(path, QVariantList { "secret" }));
        QCOMPARE(modeOf(path), 0600);
        // The folders writeFile had to create along the path are owner-only as well.
        QCOMPARE(modeOf(dir.filePath("made/by")), 0700);
        QCOMPARE(PrivateFiles::inheritedUmask(), mode_t(022));
        ::umask(before);
    }
};

TALLOWFEN_TEST_MAIN(PrivateFilesTest)
#include "tst_privatefiles.moc"
