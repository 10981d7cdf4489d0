/*
 * Tests SavedFile::write in a temporary folder. The bytes must read back exactly whether the file
 * is new, grows, shrinks or is emptied. Afterwards the folder must hold only that one file, with
 * no leftover next to it. A rewrite must keep the mode bits of the old file. A write into a
 * missing folder must return false and leave the folder empty.
 */
#include "TestMain.h"
#include "foundation/SavedFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    // The marker equals none of the expected contents, so an unreadable file fails the comparison
    // instead of passing as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

int modeOf(const QString &path)
{
    struct stat info = {};
    // Masking with 07777 keeps the permission, setuid, setgid and sticky bits and drops the
    // file-type bits; -1 marks a failed stat.
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

} // namespace

class SavedFileTest : public QObject
{
    Q_OBJECT

private slots:
    void writesANewFileOrReplacesTheOldOne_data()
    {
        QTest::addColumn<QByteArray>("old");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("new file") << QByteArray() << QByteArray("Best regards,\nAnna");
        QTest::newRow("longer than the old") << QByteArray("short") << QByteArray(100'000, 'x');
        QTest::newRow("shorter than the old") << QByteArray(100'000, 'x') << QByteArray("short");
        QTest::newRow("emptied") << QByteArray("text") << QByteArray();
    }

    void writesANewFileOrReplacesTheOldOne()
    {
        QFETCH(QByteArray, old);
        QFETCH(QByteArray, written);
        QTemporaryDir dir;
        const QString path = dir.filePath("0.rtf");
        if (!old.isEmpty())
            QVERIFY(SavedFile::write(path, old));
        QVERIFY(SavedFile::write(path, written));
        QCOMPARE(contents(path), written);
        // Hidden entries are listed too, so any extra file left by the write, even a dot file,
        // makes the list differ.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList { "0.rtf" });
    }

    void keepsTheOldFilesPermissions()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("run.sh");
        QVERIFY(SavedFile::write(path, "#!/bin/sh\n"));
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0700) == 0);
        QVERIFY(SavedFile::write(path, "#!/bin/sh\necho hi\n"));
        QCOMPARE(modeOf(path), 0700);
    }

    void aWriteThatCannotBeMadeSaysSo()
    {
        QTemporaryDir dir;
        QVERIFY(!SavedFile::write(dir.filePath("no such folder/0.rtf"), "text"));
        QVERIFY(QDir(dir.path()).isEmpty());
    }
};

TALLOWFEN_TEST_MAIN(SavedFileTest)
#include "tst_savedfile.moc"
