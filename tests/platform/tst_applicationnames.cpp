/*
 * Checks how ApplicationNames turns a window's instance, class and process id into a display name,
 * and how DesktopEntryIndex finds entries and reads Exec lines. Each test writes desktop entries
 * into a temporary tree that holds a user applications folder and a system one, then builds the
 * object from those folders with the user folder first. It compares the answer with the expected
 * name. init wipes and rebuilds the tree before every test and every data row, so entries written
 * for one row never reach the next.
 */
#include "TestMain.h"
#include "platform/linux/ApplicationNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

// The test program's own file name: what /proc says this process runs.
QString ownProgram()
{
    // applicationFilePath is the full path of this binary, and fileName keeps only its last part.
    // The self.desktop Exec line puts that part under another folder, so only the executable name
    // can tie the entry to this process.
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

// Application names from desktop entries written into a user folder and a
// system folder of the test's own.
class ApplicationNamesTest : public QObject
{
    Q_OBJECT

private:
    // A single temporary tree serves the whole test object. Its two subfolders are rebuilt by
    // init.
    QTemporaryDir m_dir;

    QString userFolder() const { return m_dir.filePath("user/applications"); }
    QString systemFolder() const { return m_dir.filePath("system/applications"); }

    // mkpath on the parent lets relativePath name subfolders, such as "kde/tansy.desktop". A
    // failed open makes QVERIFY return from this helper only, and it marks the running test as
    // failed.
    void writeEntry(const QString &folder, const QString &relativePath, const QString &body)
    {
        const QString path = folder + '/' + relativePath;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(body.toUtf8());
    }

    // A desktop entry of an application with the given name and extra lines.
    static QString entry(const QString &name, const QString &lines = {})
    {
        // The extra lines go after the Name line unchanged, so each one must end with its own
        // newline.
        return "[Desktop Entry]\nType=Application\nName=" + name + '\n' + lines;
    }

private slots:
    void init()
    {
        // removeRecursively also deletes the temporary root, and the mkpath calls that follow
        // create it again along with both folders.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(userFolder());
        QDir().mkpath(systemFolder());
    }

    void nameFollowsTheRuleInOrder_data()
    {
        QTest::addColumn<QString>("instance");
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<bool>("withOwnPid");
        QTest::addColumn<QString>("expected");

        // For the instance "sorrel", both a-writer.desktop (through StartupWMClass=Sorrel) and
        // sorrel.desktop (through its file id) match. The expected "Sorrel Writer" shows that
        // StartupWMClass is checked first.
        QTest::newRow("StartupWMClass before a matching file id") << "sorrel"
                                                                  << "Sorrel" << false << "Sorrel Writer";
        // mail.desktop declares StartupWMClass=brindle-bin, which matches the instance here rather
        // than the class "Brindle".
        QTest::newRow("StartupWMClass may name the instance") << "brindle-bin"
                                                              << "Brindle" << false << "Brindle Mail";
        // The system file FENNEL.desktop must match the instance "fennel" even though its letter
        // case differs.
        QTest::newRow("file id in any letter case") << "fennel"
                                                    << "Fennel" << false << "Fennel Paint";
        // kde/tansy.desktop has the file id "kde-tansy": its subfolder joins the name with a dash.
        QTest::newRow("file id in a subfolder") << "kde-tansy"
                                                << "Kde-tansy" << false << "Tansy";
        // Only this row passes the real pid. The match must come through the executable in
        // self.desktop, past its env prefix and the quoted path that holds a space.
        QTest::newRow("executable of the process") << "unknown"
                                                   << "Unknown" << true << "Self Test";
        // Nothing matches, so the window class itself is the answer.
        QTest::newRow("window class when nothing matches") << "unknown"
                                                           << "Unknown" << false << "Unknown";
        QTest::newRow("no class and no process") << ""
                                                 << "" << false << "";
    }

    void nameFollowsTheRuleInOrder()
    {
        QFETCH(QString, instance);
        QFETCH(QString, windowClass);
        QFETCH(bool, withOwnPid);
        QFETCH(QString, expected);

        // All six entries are written again for each row because init cleared the folders.
        writeEntry(userFolder(), "a-writer.desktop", entry("Sorrel Writer", "StartupWMClass=Sorrel\n"));
        writeEntry(userFolder(), "sorrel.desktop", entry("Sorrel by id"));
        writeEntry(userFolder(), "mail.desktop", entry("Brindle Mail", "StartupWMClass=brindle-bin\n"));
        writeEntry(systemFolder(), "FENNEL.desktop", entry("Fennel Paint"));
        writeEntry(systemFolder(), "kde/tansy.desktop", entry("Tansy"));
        writeEntry(systemFolder(), "self.desktop",
            entry("Self Test", "Exec=env LANG=C \"/opt/My Tools/" + ownProgram() + "\" --run %U\n"));

        ApplicationNames names({ userFolder(), systemFolder() });
        // A pid of 0 keeps the process out of the lookup, so a row can reach the executable rule
        // only when withOwnPid is true.
        const qint64 pid = withOwnPid ? QCoreApplication::applicationPid() : 0;
        QCOMPARE(names.nameFor(instance, windowClass, pid), expected);
    }

    // Entries of one program: the one that starts it plainly names its windows, whichever sorts first.
    void executableFindsTheProgramsMainEntry_data()
    {
        QTest::addColumn<QString>("firstExec");
        QTest::addColumn<QString>("secondExec");
        QTest::addColumn<QString>("expected");
        // org.example.sorrel-settings.desktop sorts before org.example.sorrel.desktop because '-'
        // comes before '.' in character order. "First" is therefore always the entry that sorts
        // first, and the plain Exec wins over that order.
        QTest::newRow("settings entry sorts first") << "sorrel --preferences"
                                                    << "/usr/bin/sorrel %U"
                                                    << "Second";
        QTest::newRow("both plain: the first") << "sorrel"
                                               << "sorrel %F"
                                               << "First";
        QTest::newRow("neither plain: the first") << "sorrel --preferences"
                                                  << "sorrel --new-window"
                                                  << "First";
        // Here "%U" follows an option, so the first Exec is not plain and the second one wins.
        QTest::newRow("a field code with an option is not plain") << "sorrel --new %U"
                                                                  << "sorrel %U"
                                                                  << "Second";
        // The env word and its FOO=value assignments do not count as arguments, so "env
        // GDK_BACKEND=x11 sorrel %f" is plain.
        QTest::newRow("env prefix is no argument") << "sorrel --preferences"
                                                   << "env GDK_BACKEND=x11 sorrel %f"
                                                   << "Second";
    }

    void executableFindsTheProgramsMainEntry()
    {
        QFETCH(QString, firstExec);
        QFETCH(QString, secondExec);
        QFETCH(QString, expected);
        writeEntry(
            systemFolder(), "org.example.sorrel-settings.desktop", entry("First", "Exec=" + firstExec));
        writeEntry(systemFolder(), "org.example.sorrel.desktop", entry("Second", "Exec=" + secondExec));
        // A third program that the lookup for "sorrel" must pass over.
        writeEntry(systemFolder(), "other.desktop", entry("Other", "Exec=other %U"));
        const DesktopEntryIndex index({ systemFolder() });
        const DesktopEntry *found = index.findByExecutable("sorrel");
        QVERIFY(found);
        QCOMPARE(found->name, expected);
    }

    void nameIsTheUntranslatedOneOfTheEntryGroup()
    {
        // The file holds a comment line that contains "Name=", a localized Name[de], a \s escape,
        // a GenericName and an action group with its own Name. "Yarrow Editor" is expected only if
        // the plain Name of [Desktop Entry] is taken and \s becomes a space.
        writeEntry(userFolder(), "yarrow.desktop",
            "# Name=Comment\n[Desktop Entry]\nName[de]=Schafgarbe\nType=Application\nName=Yarrow\\sEditor\n"
            "GenericName=Editor\n[Desktop Action new]\nName=New Window\n");
        ApplicationNames names({ userFolder() });
        QCOMPARE(names.nameFor("yarrow", "Yarrow", 0), QString("Yarrow Editor"));
    }

    void userEntryHidesTheSystemOne_data()
    {
        QTest::addColumn<QString>("userEntry");
        QTest::addColumn<QString>("expected");
        // When the user copy is Hidden, or is a Link rather than an Application, the file id is
        // dropped altogether. The system entry's StartupWMClass then no longer applies, and the
        // answer falls back to the window class.
        QTest::newRow("replaced") << entry("My Rue") << "My Rue";
        QTest::newRow("hidden") << entry("Rue", "Hidden=true\n") << "Rue-class";
        QTest::newRow("a link is no application") << "[Desktop Entry]\nType=Link\nName=Rue site\n"
                                                  << "Rue-class";
    }

    void userEntryHidesTheSystemOne()
    {
        QFETCH(QString, userEntry);
        QFETCH(QString, expected);
        writeEntry(userFolder(), "rue.desktop", userEntry);
        writeEntry(systemFolder(), "rue.desktop", entry("System Rue", "StartupWMClass=Rue-class\n"));
        ApplicationNames names({ userFolder(), systemFolder() });
        // If the system entry still counted, the class "Rue-class" would match its StartupWMClass
        // and give "System Rue", which no row expects.
        QCOMPARE(names.nameFor("rue", "Rue-class", 0), expected);
    }

    void foldersFollowTheXdgVariables()
    {
        // The expected list drops the trailing slash of "/second/", so "/second/" yields
        // "/second/applications".
        qputenv("XDG_DATA_DIRS", "/first:/second/");
        const QStringList folders = DesktopEntryIndex::applicationFolders();
        QCOMPARE(folders,
            QStringList({ qEnvironmentVariable("XDG_DATA_HOME") + "/applications", "/first/applications",
                "/second/applications" }));
    }

    void executableOfAnExecLine_data()
    {
        QTest::addColumn<QString>("exec");
        QTest::addColumn<QString>("expected");
        // Rows: a path cut down to its last part with the field code dropped; a quoted path with a
        // space in it; an escaped quote inside quotes; env assignments skipped; and empty input,
        // which gives an empty answer.
        QTest::newRow("path and field code") << "/usr/bin/sorrel %F"
                                             << "sorrel";
        QTest::newRow("quoted with a space") << "\"/opt/Sorrel App/run\" --new"
                                             << "run";
        // Once the C++ escapes are removed, the Exec text is a quoted path that holds a
        // backslash-escaped quote, and its last part is "tool".
        QTest::newRow("escaped quote inside quotes") << "\"/opt/a\\\"b/tool\""
                                                     << "tool";
        QTest::newRow("env prefix") << "env FOO=1 BAR=2 sorrel-bin"
                                    << "sorrel-bin";
        QTest::newRow("empty") << ""
                               << "";
    }

    void executableOfAnExecLine()
    {
        QFETCH(QString, exec);
        QFETCH(QString, expected);
        QCOMPARE(DesktopEntryIndex::executableOf(exec), expected);
    }

    void answerIsKeptSoLaterLookupsReadNoFiles()
    {
        writeEntry(userFolder(), "sage.desktop", entry("Sage"));
        ApplicationNames names({ userFolder() });
        QCOMPARE(names.nameFor("sage", "Sage", 0), QString("Sage"));
        // The folder is removed between the two calls, so the second answer can only come from
        // what the first call kept.
        QDir(userFolder()).removeRecursively();
        QCOMPARE(names.nameFor("sage", "Sage", 0), QString("Sage"));
    }
};

TALLOWFEN_TEST_MAIN(ApplicationNamesTest)
#include "tst_applicationnames.moc"
