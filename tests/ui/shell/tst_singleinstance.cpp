/*
 * Checks where SingleInstance puts its local socket, and that a second start's request reaches the
 * first. Each test first builds a Folders object, so TMPDIR names a fresh empty directory and
 * XDG_RUNTIME_DIR stays unset unless the test sets it again. modeOf and makeFolder read and set
 * permission bits through POSIX stat and chmod. The folder tests look only at the parent of the
 * path that defaultServerName returns and at its mode. The request tests start one listening
 * SingleInstance and send to it from a second, short-lived one.
 */
#include "TestMain.h"
#include "ui/shell/SingleInstance.h"

#include <QDir>
#include <QSignalSpy>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Points the temporary folder and the runtime folder at new places for one test.
class Folders
{
public:
    // m_tmp is built before this body runs, so TMPDIR already names an existing empty directory.
    // Unsetting XDG_RUNTIME_DIR leaves the temporary folder as the only place to choose until a
    // test sets the variable again.
    Folders()
    {
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        qunsetenv("XDG_RUNTIME_DIR");
    }
    // Both variables are unset, not restored to earlier values, so neither is set for whatever
    // runs next.
    ~Folders()
    {
        qunsetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
    }
    QString tmp() const { return m_tmp.path(); }
    // The per-user folder expected inside the redirected temporary folder: the prefix plus the
    // numeric user id, e.g. uid 1000 gives <tmp>/tallowfen-1000.
    QString ownFolder() const { return QDir(tmp()).filePath(QStringLiteral("tallowfen-%1").arg(::getuid())); }

private:
    QTemporaryDir m_tmp;
};

// Masks with 0777, so only the permission bits are compared (a private folder reads as 0700
// whatever its type bits); gives -1 when stat fails, for instance on a path that does not exist.
int modeOf(const QString &path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// chmod after mkpath sets the exact mode asked for, since the mode mkpath creates with is reduced
// by the process umask.
void makeFolder(const QString &path, int mode)
{
    QVERIFY(QDir().mkpath(path));
    QVERIFY(::chmod(QFile::encodeName(path).constData(), mode_t(mode)) == 0);
}

} // namespace

class SingleInstanceTest : public QObject
{
    Q_OBJECT

private slots:
    // With no runtime folder, the socket's parent must be the per-user folder under TMPDIR, and
    // that folder must be open to its owner alone.
    void withoutARuntimeFolderTheSocketIsInAFolderOfTheUsersOwn()
    {
        Folders folders;
        const QString name = SingleInstance::defaultServerName();
        QCOMPARE(QFileInfo(name).path(), folders.ownFolder());
        QCOMPARE(modeOf(folders.ownFolder()), 0700);
    }

    // Another user could make the folder or the runtime folder first, open to all.
    void aFolderOthersCanEnterIsNeverUsed_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("runtime folder") << true;
        QTest::newRow("folder in the temporary folder") << false;
    }
    // The 0777 folder exists before defaultServerName is called; the folder it chooses must differ
    // and give group and others no bits at all, e.g. 0700 passes (0700 & 077 is 0) and 0750 fails.
    void aFolderOthersCanEnterIsNeverUsed()
    {
        QFETCH(bool, runtimeFolder);
        Folders folders;
        // In the runtime row the open folder is a new "runtime" folder that XDG_RUNTIME_DIR then
        // names; in the other row it is the per-user folder itself.
        const QString open = runtimeFolder ? QDir(folders.tmp()).filePath("runtime") : folders.ownFolder();
        makeFolder(open, 0777);
        if (runtimeFolder)
            qputenv("XDG_RUNTIME_DIR", open.toUtf8());
        const QString folder = QFileInfo(SingleInstance::defaultServerName()).path();
        QVERIFY(folder != open);
        QCOMPARE(modeOf(folder) & 077, 0);
    }

    // Each row pairs a request string with the one signal it must raise and the text that signal
    // must carry; an empty argument means the argument is not checked. The URL command row keeps a
    // space in its URL, so the whole text after the prefix must come through.
    void aLaterStartOfTheSameUserIsHeard_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("argument");
        QTest::newRow("reopen") << SingleInstance::ReopenRequest << "reopenRequested"
                                << "";
        QTest::newRow("a URL") << SingleInstance::UrlRequestPrefix + "tallowfen://x"
                               << "urlRequested"
                               << "tallowfen://x";
        QTest::newRow("the URL command") << SingleInstance::OpenUrlRequestPrefix + "tallowfen://x y"
                                         << "urlCommandRequested"
                                         << "tallowfen://x y";
        QTest::newRow("a shortcut of the selection")
            << SingleInstance::AddSelectionRequest << "addSelectionRequested"
            << "";
    }
    void aLaterStartOfTheSameUserIsHeard()
    {
        QFETCH(QString, request);
        QFETCH(QString, signal);
        QFETCH(QString, argument);
        Folders folders;
        // Listens on the default server name, which lies under the Folders set up just before.
        SingleInstance running;
        QVERIFY(running.listen());
        // Every signal is watched, so a request that sends the wrong one is seen to.
        QSignalSpy reopen(&running, &SingleInstance::reopenRequested);
        QSignalSpy url(&running, &SingleInstance::urlRequested);
        QSignalSpy command(&running, &SingleInstance::urlCommandRequested);
        QSignalSpy selection(&running, &SingleInstance::addSelectionRequested);
        // Keyed by signal name, so the data row's signal text picks its spy.
        const std::map<QString, QSignalSpy *> spies { { "reopenRequested", &reopen },
            { "urlRequested", &url }, { "urlCommandRequested", &command },
            { "addSelectionRequested", &selection } };
        // A temporary SingleInstance sends; wait runs the event loop for up to two seconds so
        // running can read the request and emit.
        QVERIFY(SingleInstance().sendToRunning(request));
        QVERIFY(spies.at(signal)->wait(2000));
        // Exactly one emission on the expected signal and none on the other three.
        for (const auto &[name, spy] : spies)
            QCOMPARE(spy->size(), name == signal ? 1 : 0);
        // The first emission's first argument.
        if (!argument.isEmpty())
            QCOMPARE(spies.at(signal)->first().first().toString(), argument);
    }

    // handleRequest is called directly, with no listen and no socket. The expected warning shows
    // the request text in quotes, and QTest fails the test if that warning is not printed.
    void anUnknownRequestIsLoggedAndAsksNothing()
    {
        Folders folders;
        SingleInstance running;
        QSignalSpy urls(&running, &SingleInstance::urlRequested);
        QTest::ignoreMessage(QtWarningMsg, "Unknown request from a later start: \"open\"");
        running.handleRequest("open");
        QCOMPARE(urls.size(), 0);
    }
};

TALLOWFEN_TEST_MAIN(SingleInstanceTest)
#include "tst_singleinstance.moc"
