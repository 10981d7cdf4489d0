/*
 * Checks that the path helpers build absolute file paths inside a tallowfen folder under the
 * config home the test environment sets, and that the existence check answers true for folders and
 * files but false for a missing path or an empty string.
 */
#include "TestMain.h"
#include "model/Path.h"

#include <QDir>
#include <QFile>

class PathTest : public QObject
{
    Q_OBJECT

private slots:
    void pathsLiveInThePreferencesFolder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("preferences") << Path::TallowfenPreferencesPath() << "com.brindlecove.tallowfen.plist";
        QTest::newRow("shortcuts") << Path::shortcutPath() << "com.brindlecove.tallowfen.shortcut.plist";
        QTest::newRow("scripts") << Path::scriptPath() << "com.brindlecove.tallowfen.script.plist";
        QTest::newRow("earlier product") << Path::ZimroPath() << "com.brindlecove.Zimro.Dictionary.plist";
        QTest::newRow("information") << Path::TallowfenInfoPlistPath() << "Info.plist";
    }

    void pathsLiveInThePreferencesFolder()
    {
        QFETCH(QString, path);
        QFETCH(QString, fileName);
        // The expected value is the config home, then /tallowfen/, then the row's name, so a
        // config home of /tmp/x gives /tmp/x/tallowfen/Info.plist for the information row.
        QCOMPARE(path, qEnvironmentVariable("XDG_CONFIG_HOME") + "/tallowfen/" + fileName);
        QVERIFY(QDir::isAbsolutePath(path));
    }

    void pathExistsForFilesAndFolders()
    {
        const QString folder = qEnvironmentVariable("XDG_CONFIG_HOME") + "/tallowfen";
        // Both negative checks run before the folder is made, so neither a file under a missing
        // folder nor an empty path may count as existing.
        QVERIFY(!Path::pathExists(folder + "/missing"));
        QVERIFY(!Path::pathExists(QString()));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(Path::pathExists(folder));
        // An empty file written at the shortcut path shows the check accepts a plain file, not
        // only a folder.
        QFile file(Path::shortcutPath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(Path::pathExists(Path::shortcutPath()));
    }
};

TALLOWFEN_TEST_MAIN(PathTest)
#include "tst_path.moc"
