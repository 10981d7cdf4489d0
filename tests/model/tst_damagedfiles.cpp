/*
 * Tests how start-up handles a damaged or unreadable shortcut file or storages archive. Each row
 * starts from the good pair written in init and replaces one of the two files with damaged bytes,
 * a folder, or other permissions. It then builds the singletons anew through start() and checks
 * three things: exactly one entry sits beside the file under a longer name with the old content
 * untouched, the other file still loads, and later saves write a fresh file at the path that reads
 * back. The helpers in the anonymous namespace build the damaged content.
 */
#include "AppFakes.h"
#include "TestMain.h"
#include "UnprivilegedScope.h"
#include "foundation/KeyedArchiver.h"
#include "foundation/PlistUid.h"
#include "foundation/PropertyList.h"
#include "model/MDict.h"
#include "model/Path.h"
#include "model/StorageRegistry.h"
#include "model/toDictFile.h"

#include <QDir>
#include <QRandomGenerator>

namespace {

// Which of the two start-up files a row damages; damagedPath maps it to that file's path.
enum class Damaged { ShortcutFile, StoragesArchive };

// Wraps a number as a property-list UID, the reference type keyed archives use to point between
// entries of their objects list.
QVariant uid(quint64 value)
{
    return QVariant::fromValue(PlistUid { value });
}

// A keyed archive whose root array holds the given references.
QByteArray archiveOfArray(const QVariantList &references)
{
    // Class entry of the root object; object 1 points at it through uid(2), its index in the
    // objects list.
    const OrderedDict arrayClass { { KeyedArchiver::ClassNameKey, KeyedArchiver::ArrayClass },
        { KeyedArchiver::ClassesKey, QVariantList { KeyedArchiver::ArrayClass, "NSObject" } } };
    // Objects list: index 0 is the null marker, index 1 is the root array holding the given
    // references, and index 2 is its class. So uid(1) makes the array contain itself, and uid(99)
    // points past the three entries.
    const OrderedDict archive { { KeyedArchiver::ArchiverKey, KeyedArchiver::ArchiverName },
        { KeyedArchiver::VersionKey, 100000 },
        { KeyedArchiver::TopKey, QVariant::fromValue(OrderedDict { { KeyedArchiver::RootKey, uid(1) } }) },
        { KeyedArchiver::ObjectsKey,
            QVariantList { "$null",
                QVariant::fromValue(OrderedDict {
                    { KeyedArchiver::ObjectsField, references }, { KeyedArchiver::ClassKey, uid(2) } }),
                QVariant::fromValue(arrayClass) } } };
    return PropertyList::toXml(QVariant::fromValue(archive)).value();
}

QByteArray randomBytes()
{
    // A fixed seed gives the same 1024 bytes on every run, so a failing row can be repeated
    // exactly.
    QRandomGenerator random(14);
    QByteArray bytes(1024, '\0');
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

QByteArray nested(int levels)
{
    // With levels of 3 this gives three opening and three closing array tags inside the plist
    // element; the row uses 100000, far deeper than any file the program writes.
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<array>").repeated(levels)
        + QByteArray("</array>").repeated(levels) + "</plist>";
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    // Creates the parent folder first so the write does not fail for want of it.
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Registered so QTest columns and QFETCH can carry these types.
Q_DECLARE_METATYPE(Damaged)
Q_DECLARE_METATYPE(QFile::Permissions)

// Each file the program reads at start, damaged in the ways a crash, a full
// disk or a hostile hand leave it: the program starts, keeps the damaged file
// aside and untouched, and still loads the good file beside it.
class DamagedFilesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;
    // Marker bytes for a row. The test body replaces them with the first half of the good file,
    // which a data function cannot read because init has not written it yet.
    static inline const QByteArray Truncated = "truncated";

    static QString damagedPath(Damaged damaged)
    {
        // The storages archive lives at the registry's data path.
        return damaged == Damaged::ShortcutFile ? Path::shortcutPath() : StorageRegistry::dataPath();
    }

    // The files beside the damaged one whose names start with its name.
    static QStringList movedAside(const QString &path)
    {
        const QFileInfo info(path);
        // AllEntries rather than Files, because in the folder rows the entry set aside is a
        // directory. The pattern needs a dot after the name, so the path itself never matches.
        return info.dir().entryList({ info.fileName() + ".*" }, QDir::AllEntries | QDir::NoDotAndDotDot);
    }

    static void start()
    {
        // Resetting first makes both singletons read their files again, as at a program start.
        AppFakes::resetSingletons();
        MDict::instance();
        StorageRegistry::sharedRegistry();
    }

private slots:
    void initTestCase() { QLoggingCategory::setFilterRules("tallowfen.*=false"); }

    void init()
    {
        m_fakes = std::make_unique<AppFakes>();
        // A good shortcut file and a good storages archive.
        MDict::instance().setMyShortcuts(ShortcutNodeList {
            ShortcutNode::create(ShortcutTreeNode::nodeDataShortcut("gm", QString("Good morning"))) });
        // One shortcut and one storage are written; the counts of 1 checked later for the
        // undamaged file come from here.
        QVERIFY(MDict::instance().saveDictionary(Path::shortcutPath()).ok());
        StorageRegistry::sharedRegistry().createStorageWithName("Ideas", StringStorage::NotesType);
        StorageRegistry::sharedRegistry().flush();
    }

    void cleanup() { m_fakes.reset(); }

    void aDamagedFileIsKeptAsideAndTheOtherStillLoads_data()
    {
        QTest::addColumn<Damaged>("damaged");
        // Empty: a folder where the file should be; Truncated: the first half of the good file.
        QTest::addColumn<QByteArray>("bytes");
        // The explicit length of 51 keeps the embedded NUL bytes, which the C-string constructor
        // would stop at.
        const QByteArray nulKey("bplist00\xD1\x01\x02\x61\0\0\x10\x01\x08\x0b\x0e"
                                "\0\0\0\0\0\0\x01\x01\0\0\0\0\0\0\0\x03\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\x10",
            51);
        for (const Damaged damaged : { Damaged::ShortcutFile, Damaged::StoragesArchive }) {
            const char *file = damaged == Damaged::ShortcutFile ? "shortcut file, " : "storages archive, ";
            // Each name gets the file's prefix, such as "shortcut file, truncated", so every name
            // is unique across both files.
            auto row = [&](const char *name) -> QTestData & {
                return QTest::newRow((QByteArray(file) + name).constData());
            };
            row("truncated") << damaged << Truncated;
            row("random bytes") << damaged << randomBytes();
            row("deep nesting") << damaged << nested(100'000);
            row("binary key holding NUL") << damaged << nulKey;
            // Empty bytes stand for a folder in place of the file.
            row("a folder") << damaged << QByteArray();
        }
        // A valid property list whose root is a dictionary, where the shortcut file holds a list.
        QTest::newRow("shortcut file, wrong type")
            << Damaged::ShortcutFile
            << PropertyList::toXml(QVariant::fromValue(OrderedDict { { "a", 1 } })).value();
        // A readable keyed archive whose root is a string rather than the storages.
        QTest::newRow("storages archive, wrong type")
            << Damaged::StoragesArchive << KeyedArchiver::archivedData(QString("not storages")).value();
        // With the layout built in archiveOfArray, reference 1 makes the root array refer to
        // itself.
        QTest::newRow("storages archive, cycle") << Damaged::StoragesArchive << archiveOfArray({ uid(1) });
        QTest::newRow("storages archive, reference out of range")
            << Damaged::StoragesArchive << archiveOfArray({ uid(99) });
    }
    void aDamagedFileIsKeptAsideAndTheOtherStillLoads()
    {
        QFETCH(Damaged, damaged);
        QFETCH(QByteArray, bytes);
        const QString path = damagedPath(damaged);
        // For example, a good file of 600 bytes is replaced by its first 300.
        if (bytes == Truncated)
            bytes = readBytes(path).left(readBytes(path).size() / 2);
        // Removing the file first leaves either exactly the row's bytes or a folder at the path,
        // with nothing left over.
        QVERIFY(QFile::remove(path));
        if (bytes.isEmpty())
            QVERIFY(QDir().mkpath(path + "/inside"));
        else
            writeBytes(path, bytes);

        start();
        const QStringList aside = movedAside(path);
        // One match means start-up set the damaged file aside once.
        QCOMPARE(aside.size(), 1);
        // The list holds names only; joining a name with the folder gives the path of the kept
        // copy.
        const QString keptPath = QFileInfo(path).dir().filePath(aside.first());
        if (bytes.isEmpty())
            QVERIFY(QFileInfo(keptPath + "/inside").isDir());
        else
            QCOMPARE(readBytes(keptPath), bytes);
        // The undamaged file must still load: the one storage or the one shortcut from init.
        if (damaged == Damaged::ShortcutFile)
            QCOMPARE(StorageRegistry::sharedRegistry().storages().size(), 1);
        else
            QCOMPARE(MDict::instance().myShortcuts().size(), 1);

        // Later writes make a new file and leave the damaged one alone.
        QVERIFY(MDict::instance().saveDictionary(Path::shortcutPath()).ok());
        StorageRegistry::sharedRegistry().createStorageWithName("More", StringStorage::NotesType);
        StorageRegistry::sharedRegistry().flush();
        // The path now holds a file written by the later saves, whichever of the two was damaged.
        QVERIFY(PropertyList::readFile(path).ok());
        // Folder rows have no bytes to compare; their inside folder was checked above.
        if (!bytes.isEmpty())
            QCOMPARE(readBytes(keptPath), bytes);
    }

    // A file the user may not read is kept aside as a damaged one is; a read-only one loads as it is.
    void fileOfOtherPermissions_data()
    {
        QTest::addColumn<Damaged>("damaged");
        QTest::addColumn<QFile::Permissions>("permissions");
        QTest::addColumn<bool>("keptAside");
        // Read permission for all and write permission for none.
        const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        // Empty permissions: not even the owner may read.
        QTest::newRow("shortcut file, unreadable") << Damaged::ShortcutFile << QFile::Permissions() << true;
        QTest::newRow("storages archive, unreadable")
            << Damaged::StoragesArchive << QFile::Permissions() << true;
        QTest::newRow("shortcut file, read-only") << Damaged::ShortcutFile << readOnly << false;
        QTest::newRow("storages archive, read-only") << Damaged::StoragesArchive << readOnly << false;
    }

    void fileOfOtherPermissions()
    {
        QFETCH(Damaged, damaged);
        QFETCH(QFile::Permissions, permissions);
        QFETCH(bool, keptAside);
        const QString path = damagedPath(damaged);
        const QString other = damagedPath(
            damaged == Damaged::ShortcutFile ? Damaged::StoragesArchive : Damaged::ShortcutFile);
        // When the tests run as root, the program runs as an ordinary user here, for whom permissions hold.
        for (const QString &file : { path, other }) {
            // Walks up from the file's folder to just below the temp folder and passes each folder
            // to openToEveryone, so the unprivileged user can reach both files.
            for (QDir folder = QFileInfo(file).dir(); folder.path().startsWith(QDir::tempPath() + "/");
                 folder.cdUp())
                UnprivilegedScope::openToEveryone(folder.path());
        }
        // The other file gets read and write for everyone, so only the row's file differs for the
        // unprivileged user.
        QVERIFY(QFile::setPermissions(other,
            QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther
                | QFile::WriteOther));
        QVERIFY(QFile::setPermissions(path, permissions));
        {
            // Only within these braces does the program run unprivileged; the set-up above needed
            // the test's own rights.
            UnprivilegedScope unprivileged;
            start();
            // An unreadable file is set aside and its content counts 0; a read-only file loads in
            // place and counts 1.
            QCOMPARE(movedAside(path).size(), keptAside ? 1 : 0);
            QCOMPARE(StorageRegistry::sharedRegistry().storages().size(),
                keptAside && damaged == Damaged::StoragesArchive ? 0 : 1);
            QCOMPARE(MDict::instance().myShortcuts().size(),
                keptAside && damaged == Damaged::ShortcutFile ? 0 : 1);
            // The next save writes a file the program can read again.
            QVERIFY(MDict::instance().saveDictionary(Path::shortcutPath()).ok());
            StorageRegistry::sharedRegistry().createStorageWithName("More", StringStorage::NotesType);
            StorageRegistry::sharedRegistry().flush();
            // Even when the old file was read-only, the save must leave a readable file at the
            // path.
            QVERIFY(PropertyList::readFile(path).ok());
        }
    }
};

TALLOWFEN_TEST_MAIN(DamagedFilesTest)
#include "tst_damagedfiles.moc"
