/*
 * Tests how URLs in the program's own schemes are read and acted on.
 * URLHandlerCommand::handleOwnScheme turns a URL into a Request of kind Nothing, Activate or
 * PostToken, and ZimroAppDelegate routes URLs from the desktop (handleAppleEvent) and from the
 * command (performUrlCommand). A desktop URL is first offered to the Dropbox redirect if one is
 * set, and goes on only if that redirect does not claim it. RecordingRedirect records every URL
 * offered and claims all or none, PostedTokens collects tokens posted while it lives, and
 * CapturedLog collects the log lines written while it lives.
 */
#include "AppFakes.h"
#include "CapturedLog.h"
#include "FakeBrowser.h"
#include "StandInDropbox.h"
#include "TestMain.h"
#include "foundation/NotificationCenter.h"
#include "platform/fake/FakeWorkspace.h"
#include "ui/settings/SettingsTabController.h"
#include "ui/shell/MKMainController.h"
#include "ui/shell/URLHandlerCommand.h"
#include "ui/shell/ZimroAppDelegate.h"
#include "web/DropboxRedirect.h"

#include <QLabel>
#include <QPushButton>

#include <QDirIterator>

using Request = URLHandlerCommand::Request;
// Registered so Request::Kind can be a column type in QTest data tables.
Q_DECLARE_METATYPE(Request::Kind)

namespace {

// Claims the URLs it is told to and keeps every URL it was offered.
class RecordingRedirect : public DropboxRedirect
{
public:
    // The answer is fixed at construction; every offer gets the same one.
    explicit RecordingRedirect(bool claims)
        : m_claims(claims)
    { }
    // The URL is recorded before answering, so declined offers are counted too.
    bool handleRedirect(const QUrl &url) override
    {
        offered << url;
        return m_claims;
    }
    QList<QUrl> offered;

private:
    bool m_claims;
};

// The tokens posted while it lives.
class PostedTokens
{
public:
    // The observer's lambda captures this, so a PostedTokens must stay where it was built; the
    // destructor removes the observer, and later posts no longer reach it. Each posted object is
    // read as a QString.
    PostedTokens()
    {
        m_token = NotificationCenter::defaultCenter().addObserver(URLHandlerCommand::OAuthTokenNotification,
            [this](const Notification &posted) { tokens << *static_cast<const QString *>(posted.object); });
    }
    ~PostedTokens() { NotificationCenter::defaultCenter().removeObserver(m_token); }
    QStringList tokens;

private:
    NotificationCenter::Token m_token;
};

// The second scheme is the one that the Dropbox-scheme row expects to work like the first.
const QStringList OwnSchemes = { "tallowfen", "db-q3fk8wzt1mr7xdp" };

} // namespace

class UrlHandlerTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppFakes> m_fakes;

private slots:
    void init() { m_fakes = std::make_unique<AppFakes>(); }
    void cleanup() { m_fakes.reset(); }

    // The rows set out the rules. Schemes match without regard to case, both in the URL and in the
    // list. "success" as host or query key gives Activate and wins over keys. PostToken needs both
    // oauth_token and uid. Escapes are replaced before splitting on '&' and '='. Keys match in any
    // case, while values keep theirs. A later duplicate wins, and a value stops at its second '='
    // (e.g. "oauth_token=A=B" gives "A"). No colon, an empty URL or no known key give Nothing.
    void aUrlAsksWhatItsQueryHolds_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("schemes");
        QTest::addColumn<Request::Kind>("kind");
        QTest::addColumn<QString>("token");
        QTest::newRow("success") << "tallowfen://success" << OwnSchemes << Request::Activate << "";
        QTest::newRow("success in capitals")
            << "TALLOWFEN://SUCCESS" << OwnSchemes << Request::Activate << "";
        QTest::newRow("success in mixed case")
            << "Tallowfen://Success" << OwnSchemes << Request::Activate << "";
        QTest::newRow("success= in the query")
            << "tallowfen://x?success=1" << OwnSchemes << Request::Activate << "";
        QTest::newRow("escapes are replaced before the split")
            << "tallowfen://?oauth_token=A%20B&uid=7" << OwnSchemes << Request::PostToken << "A B";
        QTest::newRow("the mark wins over a token and a user id")
            << "tallowfen://?oauth_token=A&uid=7&success=1" << OwnSchemes << Request::Activate << "";
        QTest::newRow("a token alone")
            << "tallowfen://?oauth_token=A" << OwnSchemes << Request::Nothing << "";
        QTest::newRow("a user id alone") << "tallowfen://?uid=7" << OwnSchemes << Request::Nothing << "";
        QTest::newRow("keys in capitals keep their values' case")
            << "tallowfen://?OAUTH_TOKEN=AbC&UID=7" << OwnSchemes << Request::PostToken << "AbC";
        QTest::newRow("keys after //")
            << "tallowfen://oauth_token=T&uid=7" << OwnSchemes << Request::PostToken << "T";
        QTest::newRow("a later key replaces an earlier one")
            << "tallowfen://?oauth_token=A&oauth_token=B&uid=7" << OwnSchemes << Request::PostToken << "B";
        QTest::newRow("a value ends at the second =")
            << "tallowfen://?oauth_token=A=B&uid=7" << OwnSchemes << Request::PostToken << "A";
        QTest::newRow("a colon in the query stays")
            << "tallowfen://?oauth_token=a:b&uid=7" << OwnSchemes << Request::PostToken << "a:b";
        QTest::newRow("a scheme declared in capitals")
            << "tallowfen://success" << QStringList { "TALLOWFEN" } << Request::Activate << "";
        QTest::newRow("the Dropbox scheme")
            << "db-q3fk8wzt1mr7xdp://success" << OwnSchemes << Request::Activate << "";
        QTest::newRow("an unknown scheme") << "other://success" << OwnSchemes << Request::Nothing << "";
        QTest::newRow("no colon") << "tallowfen" << OwnSchemes << Request::Nothing << "";
        QTest::newRow("nothing") << "" << OwnSchemes << Request::Nothing << "";
        QTest::newRow("neither mark nor keys")
            << "tallowfen://open?x=1" << OwnSchemes << Request::Nothing << "";
    }
    void aUrlAsksWhatItsQueryHolds()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, schemes);
        QFETCH(Request::Kind, kind);
        QFETCH(QString, token);
        // Kind and token are compared together; the extra parentheses keep the braced
        // initializer's comma from splitting the macro's arguments.
        QCOMPARE(URLHandlerCommand::handleOwnScheme(url, schemes), (Request { kind, token }));
    }

    void theLogFollowsTheSteps_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("fromCommand");
        QTest::addColumn<QStringList>("lines");
        const QString step2 = "Step 2: %1\nURLHandlerCommand = %2";
        // "data =" shows the text after the scheme, or only what follows the '?' when there is
        // one: "//success" stays whole, "//?uid=7" becomes "uid=7".
        QTest::newRow("success") << "tallowfen://success" << false
                                 << QStringList { step2.arg("tallowfen://success", "(tallowfen, //success)"),
                                        "data = //success" };
        QTest::newRow("a user id") << "tallowfen://?uid=7" << true
                                   << QStringList { step2.arg("tallowfen://?uid=7", "(tallowfen, //?uid=7)"),
                                          "data = uid=7", "CALLBACK oauthUID: 7" };
        QTest::newRow("an unknown scheme is silent after the first line")
            << "other://x" << false << QStringList { step2.arg("other://x", "(other, //x)") };
        // "bad url" is logged only on the command path; the desktop path writes just the first
        // line.
        QTest::newRow("no colon from the command")
            << "tallowfen" << true
            << QStringList { step2.arg("tallowfen", "(tallowfen)"), "bad url: tallowfen" };
        QTest::newRow("no colon from the desktop")
            << "tallowfen" << false << QStringList { step2.arg("tallowfen", "(tallowfen)") };
        // Text that looks like a format is written as it stands.
        QTest::newRow("a format in the URL")
            << "other:%s%n" << false << QStringList { step2.arg("other:%s%n", "(other, %s%n)") };
    }
    // The log is captured only from here, so it holds the lines of this one call.
    void theLogFollowsTheSteps()
    {
        QFETCH(QString, url);
        QFETCH(bool, fromCommand);
        QFETCH(QStringList, lines);
        const CapturedLog log;
        if (fromCommand)
            URLHandlerCommand::performDefaultImplementation(url);
        else
            URLHandlerCommand::handleOwnScheme(url, OwnSchemes);
        QCOMPARE(log.lines(), lines);
    }

    // Any program can send such a URL: its token reaches the observers, never the log or a file.
    void aTokenIsHandedOnButNeverLoggedNorKept_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("token");
        QTest::newRow("plain") << "tallowfen://?oauth_token=S3CRET&uid=7"
                               << "S3CRET";
        QTest::newRow("escaped value") << "tallowfen://?oauth_token=S3%43RET&uid=7"
                                       << "S3CRET";
        QTest::newRow("key in capitals") << "tallowfen://?OAUTH_TOKEN=S3CRET&uid=7"
                                         << "S3CRET";
        QTest::newRow("escaped key") << "tallowfen://?oauth%5Ftoken%3DS3CRET&uid=7"
                                     << "S3CRET";
        QTest::newRow("escaped letter of the key") << "tallowfen://?%6Fauth_token=S3CRET&uid=7"
                                                   << "S3CRET";
        QTest::newRow("escaped separator") << "tallowfen://?oauth_token=S3CRET%26uid=7"
                                           << "S3CRET";
        QTest::newRow("after //") << "tallowfen://oauth_token=S3CRET&uid=7"
                                  << "S3CRET";
        QTest::newRow("no user id") << "tallowfen://?oauth_token=S3CRET"
                                    << "";
    }
    void aTokenIsHandedOnButNeverLoggedNorKept()
    {
        QFETCH(QString, url);
        QFETCH(QString, token);
        // The launch step runs first; the URL then goes in both ways, so a token is posted twice.
        ZimroAppDelegate delegate;
        QVERIFY(delegate.applicationDidFinishLaunching());
        const PostedTokens posted;
        const CapturedLog log;
        delegate.handleAppleEvent(url);
        delegate.performUrlCommand(url);
        const QStringList expected = token.isEmpty() ? QStringList() : QStringList { token, token };
        QCOMPARE(posted.tokens, expected);
        QVERIFY(!log.lines().isEmpty());
        // No line may hold "S3", which covers the token whole and in its escaped form;
        // RedactedValue must appear in its place.
        QCOMPARE(log.linesWith("S3"), QStringList());
        QVERIFY(!log.linesWith(URLHandlerCommand::RedactedValue).isEmpty());

        // After terminate, every file under HOME, hidden ones and subfolders included, must hold
        // neither the token nor its escaped form.
        delegate.applicationWillTerminate();
        QDirIterator files(
            qEnvironmentVariable("HOME"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray data = file.readAll();
            QVERIFY2(!data.contains("S3CRET") && !data.contains("S3%43RET"), qPrintable(file.fileName()));
        }
    }

    void aSuccessBringsTheWindowForward_data()
    {
        QTest::addColumn<bool>("fromCommand");
        QTest::newRow("desktop") << false;
        QTest::newRow("command") << true;
    }
    // A uid-only URL asks for Nothing, so the window stays hidden; "success" in capitals then
    // shows it, whichever way it arrives.
    void aSuccessBringsTheWindowForward()
    {
        QFETCH(bool, fromCommand);
        ZimroAppDelegate delegate;
        MKMainController *window = delegate.myMainController();
        QVERIFY(!window->isVisible());
        if (fromCommand)
            delegate.performUrlCommand("tallowfen://?uid=7");
        else
            delegate.handleAppleEvent("tallowfen://?uid=7");
        QVERIFY(!window->isVisible());
        if (fromCommand)
            delegate.performUrlCommand("TALLOWFEN://success");
        else
            delegate.handleAppleEvent("TALLOWFEN://success");
        QVERIFY(window->isVisible());
    }

    // The claiming redirect gets the desktop URL and keeps the window hidden; the command URL is
    // never offered (the count stays 1) and shows the window. A declining redirect sees the URL,
    // which then goes on to the own schemes. hideWindow before each step makes each visibility
    // check start from hidden.
    void theDropboxSignInLooksFirstAtUrlsFromTheDesktopOnly()
    {
        ZimroAppDelegate delegate;
        MKMainController *window = delegate.myMainController();
        auto claiming = std::make_shared<RecordingRedirect>(true);
        delegate.setDropboxRedirect(claiming);
        delegate.handleAppleEvent("tallowfen://success");
        QCOMPARE(claiming->offered, QList<QUrl> { QUrl("tallowfen://success") });
        QVERIFY(!window->isVisible());

        delegate.performUrlCommand("tallowfen://success");
        QCOMPARE(claiming->offered.size(), 1);
        QVERIFY(window->isVisible());

        window->hideWindow();
        auto declining = std::make_shared<RecordingRedirect>(false);
        delegate.setDropboxRedirect(declining);
        delegate.handleAppleEvent("tallowfen://success");
        QCOMPARE(declining->offered.size(), 1);
        QVERIFY(window->isVisible());

        // Without one, every URL goes on to the program's own schemes.
        window->hideWindow();
        delegate.setDropboxRedirect(nullptr);
        delegate.handleAppleEvent("tallowfen://success");
        QVERIFY(window->isVisible());
    }

    // The program's own Dropbox client is what the delegate offers URLs to: a sign-in's answer handed
    // over as a URL links the account, and the window stays where it was.
    void aDropboxSignInAnswerHandedOverAsAUrlLinksTheAccount()
    {
        // The services file is written before the delegate is built. The login click must open
        // exactly one URL, and redirectOf gives the URL the sign-in would send back.
        StandInDropbox dropbox;
        dropbox.writeServicesIni();
        ZimroAppDelegate delegate;
        MKMainController *window = delegate.myMainController();
        QWidget *pane = window->settingsTab()->pane(SettingsTabController::PaneType::Backup);
        QVERIFY(!delegate.myMainController()->isVisible());
        pane->findChild<QPushButton *>("dboxLoginLogoutBtn")->click();
        // QTRY_COMPARE polls, since the URL may be opened after the click returns.
        QTRY_COMPARE(m_fakes->workspace->openedUrls().size(), 1);
        const QUrl answer = FakeBrowser::redirectOf(m_fakes->workspace->openedUrls().first());
        QVERIFY(answer.isValid());
        const CapturedLog log;
        delegate.handleAppleEvent(answer.toString());
        // "Logou&t" is the button text with '&' marking its keyboard shortcut; the label must then
        // show the account's email, and the success line must be logged once.
        QTRY_COMPARE(pane->findChild<QPushButton *>("dboxLoginLogoutBtn")->text(), "Logou&t");
        QTRY_COMPARE(pane->findChild<QLabel *>("dboxLoggedInUser")->text(), StandInDropbox::Email);
        QCOMPARE(log.linesWith("Success! User is logged into Dropbox.").size(), 1);
        // The redirect claimed the URL, so the window stays hidden.
        QVERIFY(!window->isVisible());
    }
};

TALLOWFEN_TEST_MAIN(UrlHandlerTest)
#include "tst_urlhandler.moc"
