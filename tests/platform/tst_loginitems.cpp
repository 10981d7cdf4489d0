/*
 * Exercises the autostart login item, which writes or deletes a desktop entry file, here pointed
 * into a temporary folder. Turning it on writes the entry and turning it off deletes the file.
 * isLoginItem reads the file back, so an outside edit to the file changes its answer.
 */
#include "TestMain.h"
#include "platform/linux/AutostartLoginItems.h"

#include <QFile>

class LoginItemsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString entryPath() const { return m_dir.filePath("autostart/tallowfen.desktop"); }

    QByteArray entry() const
    {
        QFile file(entryPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void cleanup() { QFile::remove(entryPath()); }

    void entryLivesInTheAutostartFolderOfTheConfigHome()
    {
        // The expected folder is built from XDG_CONFIG_HOME, so the test environment must set it;
        // if it is unset, the expectation becomes just "/autostart/".
        QCOMPARE(
            AutostartLoginItems::autostartFolder(), qEnvironmentVariable("XDG_CONFIG_HOME") + "/autostart/");
    }

    void addingWritesAnEntryAndRemovingDeletesIt()
    {
        AutostartLoginItems items(entryPath(), "/opt/tallowfen/bin/tallowfen");
        QVERIFY(!items.isLoginItem());

        QVERIFY(items.setLoginItem(true).ok());
        QVERIFY(items.isLoginItem());
        QVERIFY(entry().startsWith("[Desktop Entry]\n"));
        QVERIFY(entry().contains("\nType=Application\n"));
        QVERIFY(entry().contains("\nExec=\"/opt/tallowfen/bin/tallowfen\"\n"));
        // Turning the item on twice, or off twice, still succeeds.
        QVERIFY(items.setLoginItem(true).ok());

        QVERIFY(items.setLoginItem(false).ok());
        QVERIFY(!QFile::exists(entryPath()));
        QVERIFY(!items.isLoginItem());
        QVERIFY(items.setLoginItem(false).ok());
    }

    void executablePathIsQuoted_data()
    {
        QTest::addColumn<QString>("executable");
        QTest::addColumn<QByteArray>("exec");
        QTest::newRow("space") << "/home/a b/tallowfen" << QByteArray("Exec=\"/home/a b/tallowfen\"");
        // The expected line has a doubled backslash before the dollar sign and before the quote,
        // escaped once for the quoted argument and once more for the string value, as the Desktop
        // Entry format asks.
        QTest::newRow("dollar and quote") << "/x/$HOME\"q" << QByteArray("Exec=\"/x/\\\\$HOME\\\\\"q\"");
        // A percent sign is doubled so that it is not read as a field code.
        QTest::newRow("percent") << "/x/100%" << QByteArray("Exec=\"/x/100%%\"");
    }

    void executablePathIsQuoted()
    {
        QFETCH(QString, executable);
        QFETCH(QByteArray, exec);
        QVERIFY(AutostartLoginItems::entryText(executable).contains("\n" + exec + "\n"));
    }

    void entrySwitchedOffByTheDesktopDoesNotCount()
    {
        AutostartLoginItems items(entryPath(), "/usr/bin/tallowfen");
        QVERIFY(items.setLoginItem(true).ok());
        QFile file(entryPath());
        QVERIFY(file.open(QIODevice::Append));
        file.write("Hidden=true\n");
        file.close();
        // An entry with Hidden=true no longer counts, and turning the item on again rewrites the
        // entry so that it counts.
        QVERIFY(!items.isLoginItem());
        QVERIFY(items.setLoginItem(true).ok());
        QVERIFY(items.isLoginItem());
    }

    void folderThatCannotBeWrittenIsReported()
    {
        // A plain file named "blocked" stands where the entry's folder would have to be, so the
        // folder cannot be made and the write fails.
        QFile blocker(m_dir.filePath("blocked"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        AutostartLoginItems items(m_dir.filePath("blocked/tallowfen.desktop"), "/usr/bin/tallowfen");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Could not write the autostart entry"));
        const Result<void> added = items.setLoginItem(true);
        QVERIFY(!added.ok());
        // The error names the path that could not be written.
        QVERIFY(added.error().contains("blocked/tallowfen.desktop"));
        QVERIFY(!items.isLoginItem());
    }
};

TALLOWFEN_TEST_MAIN(LoginItemsTest)
#include "tst_loginitems.moc"
