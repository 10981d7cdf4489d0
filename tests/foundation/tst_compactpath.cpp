/*
 * Checks that CompactPath gives back exactly the path it was built from, keeping null apart from
 * empty, and that its name and its equality follow the whole text.
 */
#include "TestMain.h"
#include "foundation/CompactPath.h"

class CompactPathTest : public QObject
{
    Q_OBJECT

private slots:
    void pathComesBackAsGiven_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        // Null and empty differ only in isNull, so both the path and the name are checked for it
        // as well as for their text.
        QTest::newRow("null") << QString() << QString();
        QTest::newRow("empty") << QString("") << QString("");
        QTest::newRow("no folder") << QString("3.rtfd") << QString("3.rtfd");
        // The name is whatever follows the last slash, so the root and a path ending in a slash
        // have an empty name, not a null one.
        QTest::newRow("root") << QString("/") << QString("");
        QTest::newRow("in the root") << QString("/3.rtfd") << QString("3.rtfd");
        QTest::newRow("absolute") << QString("/home/ü/Storages/History/3.rtfd") << QString("3.rtfd");
        QTest::newRow("relative") << QString("History/3.rtfd") << QString("3.rtfd");
        QTest::newRow("folder only") << QString("/home/ü/History/") << QString("");
        // A doubled slash is kept as written, not tidied away.
        QTest::newRow("double slash") << QString("/home//3.rtfd") << QString("3.rtfd");
    }

    void pathComesBackAsGiven()
    {
        QFETCH(QString, path);
        QFETCH(QString, name);
        const CompactPath compact(path);
        QCOMPARE(compact.toString(), path);
        QCOMPARE(compact.toString().isNull(), path.isNull());
        QCOMPARE(compact.isNull(), path.isNull());
        QCOMPARE(compact.name(), name);
        QCOMPARE(compact.name().isNull(), name.isNull());
    }

    // Equal exactly when the whole paths are, though folders are compared by where they are kept.
    void equalPathsAreEqualAndHashAlike()
    {
        const QString path = "/home/u/History/3.rtfd";
        const CompactPath a(path);
        // This QString constructor copies the characters, so b shares no storage with path and the
        // equality cannot rest on shared memory.
        const CompactPath b(QString(path.constData(), path.size()));
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        QVERIFY(a != CompactPath("/home/u/History/4.rtfd"));
        QVERIFY(a != CompactPath("/home/u/Notes/3.rtfd"));
        QVERIFY(a != CompactPath("3.rtfd"));
    }
};

TALLOWFEN_TEST_MAIN(CompactPathTest)
#include "tst_compactpath.moc"
