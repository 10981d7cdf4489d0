/*
 * Tests AppSet, which reads and writes single keys of a property-list file. Each case uses a file
 * in the test's temporary directory. A binary fixture must come back as XML with its other keys,
 * their values and their order kept. A missing file, even in a missing folder, gets a new
 * dictionary. A file that is unreadable, or whose root is not a dictionary, must stay byte for
 * byte as it was, with warnings logged and an error that names the file.
 */
#include "TestMain.h"
#include "foundation/OrderedDict.h"
#include "foundation/PropertyList.h"
#include "model/AppSet.h"

#include <QFile>

class AppSetTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

    static QByteArray contents(const QString &path)
    {
        QFile file(path);
        // A file that cannot be opened reads as empty bytes, which the comparisons treat like an
        // empty file.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        // On failure QVERIFY returns from this helper only, but the test is still marked failed.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

private slots:
    void binaryFileIsRewrittenAsXmlKeepingTheOtherKeys()
    {
        const QString file = path("binary.plist");
        QVERIFY(QFile::copy(TALLOWFEN_FIXTURES "/binary-sample.plist", file));
        const OrderedDict before = AppSet::getAppSetAtPath(file).value<OrderedDict>();
        QCOMPARE(before.value("name"), QVariant("Tallowfen"));

        QVERIFY(AppSet::setAppSet(true, "LSUIElement", file).ok());

        QVERIFY(contents(file).startsWith("<?xml"));
        const OrderedDict after = AppSet::getAppSetAtPath(file).value<OrderedDict>();
        // The new key is appended after the existing keys, whose order is kept.
        QCOMPARE(after.keys(), before.keys() + QStringList { "LSUIElement" });
        for (const QString &key : before.keys())
            QCOMPARE(after.value(key), before.value(key));
        QCOMPARE(AppSet::getAppSetForKey("LSUIElement", file), QVariant(true));
    }

    void missingFileGetsANewDictionary()
    {
        // The folder sub does not exist yet, so setAppSet must create it.
        const QString file = path("sub/new.plist");
        QVERIFY(!AppSet::getAppSetAtPath(file).isValid());
        QVERIFY(!AppSet::getAppSetForKey("LSUIElement", file).isValid());
        QVERIFY(AppSet::setAppSet(false, "LSUIElement", file).ok());
        QCOMPARE(
            AppSet::getAppSetAtPath(file).value<OrderedDict>(), OrderedDict({ { "LSUIElement", false } }));
        QVERIFY(AppSet::setAppSet(true, "LSUIElement", file).ok());
        QCOMPARE(AppSet::getAppSetForKey("LSUIElement", file), QVariant(true));
    }

    void fileThatIsNoDictionaryIsNeverWritten_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<bool>("unreadable");
        // XML that stops inside a key, so it cannot parse.
        QTest::newRow("not a property list") << QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a")
                                             << "it is not a valid XML or binary property list" << true;
        QTest::newRow("empty") << QByteArray() << "it is empty" << true;
        QTest::newRow("root is an array")
            << PropertyList::toXml(QVariantList { "a" }).value() << "its root is not a dictionary" << false;
    }

    void fileThatIsNoDictionaryIsNeverWritten()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QFETCH(bool, unreadable);
        const QString file = path("broken.plist");
        write(file, bytes);
        // Only unreadable files log the read warning. An array root is read fine and then refused
        // for writing.
        if (unreadable)
            QTest::ignoreMessage(QtWarningMsg, qPrintable("Cannot read " + file + ": " + reason));
        QTest::ignoreMessage(
            QtWarningMsg, qPrintable("Not writing LSUIElement over " + file + ": " + reason));
        QVERIFY(!AppSet::getAppSetForKey("LSUIElement", file).isValid());
        const Result<void> result = AppSet::setAppSet(true, "LSUIElement", file);
        QVERIFY(!result.ok());
        QVERIFY(result.error().contains(file));
        // The refused write must leave the file exactly as written.
        QCOMPARE(contents(file), bytes);
    }
};

TALLOWFEN_TEST_MAIN(AppSetTest)
#include "tst_appset.moc"
