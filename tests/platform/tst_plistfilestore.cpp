/*
 * Checks a settings store kept as a property list file. setValue changes memory at once, and the
 * file is written later from the event loop, by synchronize(), or when the store is destroyed. The
 * file is read before the first use, even when that use is a write. Keys keep their first order,
 * integers come back as 64-bit values and maps as OrderedDict. A file that cannot be read is moved
 * aside before anything is written.
 */
#include "TestMain.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"
#include "platform/linux/PlistFileStore.h"

#include <QColor>

namespace {

// Reads the file through PropertyList, separately from the store, and takes its top level as an
// ordered dictionary.
OrderedDict fileContents(const QString &path)
{
    return PropertyList::readFile(path).value.value<OrderedDict>();
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class PlistFileStoreTest : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that init() can give every test a fresh folder; reassigning the pointer
    // destroys, and so removes, the previous folder.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_path = m_dir->filePath("store.plist");
    }

    void savingManyKeysWritesOnce()
    {
        PlistFileStore store(m_path);
        QStringList keys;
        // Keys are set from 50 down to 1, so the expected file order is not a sorted one.
        for (int i = 50; i > 0; --i) {
            keys.append(QString::number(i));
            QVERIFY(store.setValue(keys.last(), i));
        }
        QVERIFY(!QFile::exists(m_path)); // nothing written while the keys come in
        QCoreApplication::processEvents();
        QCOMPARE(fileContents(m_path).keys(), keys);
    }

    void synchronizeAndDestructionWrite()
    {
        {
            PlistFileStore store(m_path);
            store.setValue("a", "one");
            QVERIFY(store.synchronize());
            QCOMPARE(fileContents(m_path).value("a"), QVariant("one"));
            // This value is left unsaved here and is written when the store goes out of scope.
            store.setValue("b", true);
        }
        QCOMPARE(fileContents(m_path), (OrderedDict { { "a", "one" }, { "b", true } }));
    }

    void keepsWhatTheFileHeldAndItsOrder()
    {
        QVERIFY(PropertyList::writeFile(m_path, QVariant::fromValue(OrderedDict { { "b", 1 }, { "a", 2 } })));
        PlistFileStore store(m_path);
        store.setValue("c", 3); // the first use is a write: the file must still be read first
        store.setValue("b", 4);
        QVERIFY(store.synchronize());
        // b keeps its place when replaced, and the new key c goes at the end.
        QCOMPARE(fileContents(m_path).keys(), QStringList({ "b", "a", "c" }));
        QCOMPARE(store.value("a"), QVariant(qint64(2)));
        QCOMPARE(store.value("b"), QVariant(qint64(4)));
    }

    void valuesReadBackWithTheirStoredTypes()
    {
        PlistFileStore store(m_path);
        store.setValue("number", 5);
        store.setValue("map", QVariantMap { { "x", 1 } });
        const QVariant number = store.value("number");
        // An int is stored as a 64-bit integer before anything is written, so a value reads the
        // same before and after a reload.
        QCOMPARE(number.typeId(), int(QMetaType::LongLong));
        QCOMPARE(store.value("map").metaType(), QMetaType::fromType<OrderedDict>());
        QVERIFY(store.synchronize());

        PlistFileStore reread(m_path);
        QCOMPARE(reread.value("number"), number);
        QCOMPARE(reread.value("number").typeId(), number.typeId());
        QCOMPARE(reread.value("map"), store.value("map"));
    }

    void unreadableFileIsMovedAsideBeforeAnyWrite_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not a property list") << QByteArray("{ \"json\": true }");
        // Valid XML with its last 30 bytes cut off.
        QTest::newRow("cut short") << PropertyList::toXml(
            QVariant::fromValue(OrderedDict {
                { "k", "v" } }))->chopped(30);
        // A readable property list whose top level is a list, not a dictionary.
        QTest::newRow("not a dictionary") << *PropertyList::toXml(QVariantList { "k" });
    }
    void unreadableFileIsMovedAsideBeforeAnyWrite()
    {
        QFETCH(QByteArray, bytes);
        writeBytes(m_path, bytes);
        PlistFileStore store(m_path);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Moved the unreadable property list"));
        // The first access reads the file, finds it unusable, and moves it aside with a warning.
        QVERIFY(!store.contains("k"));

        const QStringList besides = QDir(m_dir->path()).entryList({ QFileInfo(m_path).fileName() + ".*" });
        // Exactly one file, named after the store file plus a suffix, sits beside it and holds the
        // original bytes unchanged.
        QCOMPARE(besides.size(), 1);
        QCOMPARE(contentsOf(m_dir->filePath(besides.first())), bytes);

        store.setValue("new", 1);
        QVERIFY(store.synchronize());
        QCOMPARE(fileContents(m_path), (OrderedDict { { "new", qint64(1) } }));
    }

    void refusesValuesAPropertyListCannotHold()
    {
        PlistFileStore store(m_path);
        store.setValue("colour", "red");
        QVERIFY(store.synchronize());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Not saving colour"));
        // A value the property list cannot hold is refused with a warning, and the old value
        // stays.
        QVERIFY(!store.setValue("colour", QColor(Qt::red)));
        QCOMPARE(store.value("colour"), QVariant("red"));
    }

    void emptyValueRemoves()
    {
        PlistFileStore store(m_path);
        store.setValue("a", 1);
        store.setValue("b", 2);
        // Setting an invalid QVariant removes the key, just as remove() does.
        QVERIFY(store.setValue("a", QVariant()));
        store.remove("b");
        QVERIFY(!store.contains("a"));
        QVERIFY(!store.contains("b"));
        QVERIFY(store.synchronize());
        QCOMPARE(fileContents(m_path), OrderedDict());
    }

    void failedWriteKeepsTheChanges()
    {
        writeBytes(m_dir->filePath("plain-file"), "x");
        // A plain file sits where the store's folder would be, so the folder cannot be created.
        PlistFileStore store(m_dir->filePath("plain-file/store.plist")); // its folder cannot be made
        store.setValue("kept", 1);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write"));
        QVERIFY(!store.synchronize());
        // The failed write leaves the unsaved value in memory.
        QCOMPARE(store.value("kept"), QVariant(qint64(1)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Cannot write")); // tried again at destruction
    }
};

TALLOWFEN_TEST_MAIN(PlistFileStoreTest)
#include "tst_plistfilestore.moc"
