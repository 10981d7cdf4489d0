#include "CloudFixture.h"
#include "StandInDrive.h"
#include "TestMain.h"
#include "backup/GoogleAuthorizer.h"
#include "backup/GoogleDriveTarget.h"
#include "backup/StoragesZip.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/fake/FakeWorkspace.h"
#include "web/ServicesIni.h"

#include <QTemporaryDir>

using CloudFixture::answerOf;
using CloudFixture::readFile;
using Completion = CloudFixture::Completion;

// The Drive target and its sign-in against a stand-in of Google's services.
class GoogleDriveTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandInDrive> m_drive;
    FakeWorkspace *m_workspace = nullptr;
    FakeSecretStore *m_keyring = nullptr;

    // As with any QVERIFY2 in a helper, a failure returns only from here and the test goes on.
    void signIn(GoogleAuthorizer &authorizer)
    {
        const auto answer = CloudFixture::signInThroughBrowser(
            [&](Completion done) { authorizer.loginToGoogle(done); }, *m_workspace);
        QVERIFY2(answer.success, qPrintable(answer.error));
    }

    // prepare runs first, and each item is tried only while the one before it succeeded, so the
    // answer is the first failure or the last success; if prepare fails, no item is tried.
    static CloudFixture::Answer backUpEverything(GoogleDriveTarget &target)
    {
        auto answer = answerOf([&](Completion done) { target.prepare(done); });
        for (auto item : { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages })
            if (answer.success)
                answer = answerOf([&](Completion done) { target.backUp(item, done); });
        return answer;
    }

    // Drive allows several files with one name, so the folder is found and counted by its name.
    QList<StandInDrive::File> folders() const { return m_drive->filesNamed(GoogleDriveTarget::FolderName); }

private slots:
    void init()
    {
        CloudFixture::freshLiveItems();
        m_workspace = FakeWorkspace::install();
        m_keyring = FakeSecretStore::install();
        m_drive = std::make_unique<StandInDrive>();
        m_drive->writeServicesIni();
    }

    void firstBackupMakesTheFolderAndThreeFilesTheSecondReplacesThem()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        QCOMPARE(authorizer.userEmail(), StandInDrive::Email);
        GoogleDriveTarget target(authorizer);
        auto answer = backUpEverything(target);
        QVERIFY2(answer.success, qPrintable(answer.error));

        // The first run makes one folder at the root, with no parents, and puts each file in it
        // with its own mime type.
        QCOMPARE(folders().size(), 1);
        const StandInDrive::File folder = folders().first();
        QCOMPARE(folder.mimeType, QStringLiteral("application/vnd.google-apps.folder"));
        QVERIFY(folder.parents.isEmpty());
        const QList<std::pair<QString, QString>> expected {
            { "com.brindlecove.tallowfen.plist", "plist/octet-stream" },
            { "com.brindlecove.tallowfen.shortcut.plist", "plist/octet-stream" },
            { "storages.zip", "zip/octet-stream" },
        };
        for (const auto &[name, mime] : expected) {
            const auto files = m_drive->filesNamed(name);
            QCOMPARE(files.size(), 1);
            QCOMPARE(files.first().parents, QStringList(folder.id));
            QCOMPARE(files.first().mimeType, mime);
        }
        QCOMPARE(m_drive->filesNamed("com.brindlecove.tallowfen.plist").first().content,
            QByteArray("preferences"));
        QVERIFY(
            m_drive->filesNamed("com.brindlecove.tallowfen.shortcut.plist").first().content.contains("addr"));
        QCOMPARE(m_drive->filesNamed("storages.zip").first().content, readFile(StoragesZip::path()));

        CloudFixture::writeFile(BackupItem::livePath(BackupItem::General), "newer preferences");
        answer = backUpEverything(target);
        QVERIFY2(answer.success, qPrintable(answer.error));
        QCOMPARE(folders().size(), 1);
        // Four means the folder plus three files, so the second run updated the files in place
        // instead of adding more.
        QCOMPARE(m_drive->files().size(), 4);
        QCOMPARE(m_drive->filesNamed("com.brindlecove.tallowfen.plist").first().content,
            QByteArray("newer preferences"));
        // The queries are sent exactly as written.
        const QString folderQuery = m_drive->server()
                                        .requestsTo("/drive/v3/files")
                                        .first()
                                        .query()
                                        .queryItemValue("q", QUrl::FullyDecoded);
        QCOMPARE(folderQuery, GoogleDriveTarget::FolderQuery);
    }

    void aFolderInTheTrashIsNotUsed()
    {
        // A folder of the same name already lies in the trash; prepare must end up with a folder
        // other than that one.
        const QString trashed = m_drive->addFile(
            { {}, GoogleDriveTarget::FolderName, "application/vnd.google-apps.folder", {}, true, {} });
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        GoogleDriveTarget target(authorizer);
        QVERIFY(answerOf([&](Completion done) { target.prepare(done); }).success);
        QCOMPARE(folders().size(), 1);
        QVERIFY(folders().first().id != trashed);
    }

    void aStoredSignInOpensNoBrowser()
    {
        // The stored tokens hold a stale access token but a refresh token and an email.
        m_keyring->setSecret(GoogleOAuthClient::KeyringItem,
            OAuthTokens { "stale", "refresh-x", {}, "kept@example.org" }.toJson());
        GoogleAuthorizer authorizer;
        // Nothing is read from the keyring until load is called.
        QVERIFY(!authorizer.isLoggedInViaGoogle());
        QVERIFY(answerOf([&](Completion done) { authorizer.load(done); }).success);
        QVERIFY(authorizer.isLoggedInViaGoogle());
        // After load, login succeeds without opening any browser, and the email comes from the
        // stored tokens.
        const auto answer = answerOf([&](Completion done) { authorizer.loginToGoogle(done); });
        QVERIFY(answer.success);
        QVERIFY(m_workspace->openedUrls().isEmpty());
        QCOMPARE(authorizer.userEmail(), QStringLiteral("kept@example.org"));
        QVERIFY(authorizer.service());
    }

    void theSignInAsksForTheRightThingsAndKeepsTokensOnlyInTheKeyring()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        const QUrlQuery asked(m_workspace->openedUrls().first());
        // The sign-in asks only for the email and drive.file scopes, using a code flow with S256,
        // this client id's suffix and a loopback redirect.
        QCOMPARE(asked.queryItemValue("scope", QUrl::FullyDecoded),
            QStringLiteral("email https://www.googleapis.com/auth/drive.file"));
        QCOMPARE(asked.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        QCOMPARE(asked.queryItemValue("response_type"), QStringLiteral("code"));
        QVERIFY(asked.queryItemValue("client_id").endsWith(".apps.googleusercontent.com"));
        QVERIFY(QUrl(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded)).host() == "127.0.0.1");
        const auto kept = OAuthTokens::fromJson(m_keyring->secret(GoogleOAuthClient::KeyringItem));
        QVERIFY(kept);
        QCOMPARE(kept->email, StandInDrive::Email);
        // The keyring keeps the account's email and a valid expiry.
        QVERIFY(kept->expiry.isValid());
        for (const QString &token : m_drive->oauth().tokensGiven())
            QVERIFY2(!CloudFixture::anyFileHolds(token), qPrintable(token));
    }

    void aRefusalInTheBrowserGivesItsText()
    {
        // With consent withheld, the browser's approval comes back as access_denied.
        m_drive->oauth().setConsent(false);
        GoogleAuthorizer authorizer;
        // Declares the warning the refusal logs, so the test expects it to appear.
        QTest::ignoreMessage(QtWarningMsg, "Error = The sign-in was refused in the browser (access_denied).");
        // The second callable does the browser step while the sign-in waits for its answer.
        const auto answer = answerOf([&](Completion done) { authorizer.loginToGoogle(done); },
            [&] { QVERIFY(CloudFixture::approveInBrowser(*m_workspace)); });
        QVERIFY(!answer.success);
        QCOMPARE(answer.error, QStringLiteral("The sign-in was refused in the browser (access_denied)."));
        QVERIFY(!authorizer.isLoggedInViaGoogle());
        QVERIFY(!m_keyring->contains(GoogleOAuthClient::KeyringItem));
    }

    void withoutAKeyringTheSignInFailsAndKeepsNothing()
    {
        // With no keyring the sign-in fails with NoKeyringText even after approval, and no token
        // is written to a file in its place.
        m_keyring->setAvailable(false);
        GoogleAuthorizer authorizer;
        const auto answer = answerOf([&](Completion done) { authorizer.loginToGoogle(done); },
            [&] { QVERIFY(CloudFixture::approveInBrowser(*m_workspace)); });
        QVERIFY(!answer.success);
        QCOMPARE(answer.error, SecretStore::NoKeyringText);
        QVERIFY(!authorizer.isLoggedInViaGoogle());
        for (const QString &token : m_drive->oauth().tokensGiven())
            QVERIFY(!CloudFixture::anyFileHolds(token));
    }

    void signingOutForgetsTheAccount()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        // Signing out clears the login, the service and the keyring item.
        QVERIFY(answerOf([&](Completion done) { authorizer.logoutFromGoogle(done); }).success);
        QVERIFY(!authorizer.isLoggedInViaGoogle());
        QVERIFY(!authorizer.service());
        QVERIFY(!m_keyring->contains(GoogleOAuthClient::KeyringItem));
        GoogleDriveTarget target(authorizer);
        // Starts at Ready so that a callback which never fires fails the comparison; reading it
        // right after getReady means the answer must come before getReady returns.
        BackupTarget::Readiness readiness = BackupTarget::Readiness::Ready;
        target.getReady([&](BackupTarget::Readiness given) { readiness = given; });
        QCOMPARE(readiness, BackupTarget::Readiness::Unavailable);
    }

    void aMissingLocalFileSendsNothing()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        GoogleDriveTarget target(authorizer);
        const qsizetype before = m_drive->server().requests().size();
        // Both the upload and the update of a missing file must fail with the fixed text before
        // any request goes out.
        for (const bool update : { false, true }) {
            const auto answer = answerOf([&](Completion done) {
                update ? target.updateFileAtPath("/nonexistent/file.plist", "id", "plist/octet-stream", done)
                       : target.uploadFileAtPath(
                           "/nonexistent/file.plist", "folder", "plist/octet-stream", done);
            });
            QCOMPARE(answer.error, QStringLiteral("No Upload File"));
            QVERIFY(!answer.success);
        }
        QCOMPARE(m_drive->server().requests().size(), before);
    }

    void anExpiredTokenIsRefreshedOnce()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        m_drive->oauth().expireAccessTokens();
        GoogleDriveTarget target(authorizer);
        // One refresh serves the whole backup of prepare and three items.
        const auto answer = backUpEverything(target);
        QVERIFY2(answer.success, qPrintable(answer.error));
        QCOMPARE(m_drive->oauth().refreshes(), 1);
        // The renewed token is what the keyring keeps.
        QCOMPARE(OAuthTokens::fromJson(m_keyring->secret(GoogleOAuthClient::KeyringItem))->accessToken,
            m_drive->oauth().tokensGiven().last());
    }

    void aRevokedSignInSignsOut()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        m_drive->oauth().expireAccessTokens();
        // With both tokens dead, refreshing fails too.
        m_drive->oauth().revokeRefreshTokens();
        GoogleDriveTarget target(authorizer);
        QTest::ignoreMessage(QtWarningMsg, "The sign-in of Tallowfen Google Drive was refused; signing out");
        // prepare fails with SignedOutText, logs the warning above, and clears both the sign-in
        // and the keyring item.
        const auto answer = answerOf([&](Completion done) { target.prepare(done); });
        QVERIFY(!answer.success);
        QCOMPARE(answer.error, OAuthSession::SignedOutText);
        QVERIFY(!authorizer.isLoggedInViaGoogle());
        QVERIFY(!m_keyring->contains(GoogleOAuthClient::KeyringItem));
    }

    void downloadsFetchAnItemOrLeaveTheLocalFile()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        GoogleDriveTarget target(authorizer);
        QVERIFY(backUpEverything(target).success);
        QTemporaryDir dir;
        const QString local = dir.filePath("local.plist");
        CloudFixture::writeFile(local, "local");

        // A broken download gives a non-empty error and leaves the local file and its folder
        // exactly as they were.
        m_drive->setBreakDownloads(true);
        auto answer = CloudFixture::fetchedInto(target, BackupItem::General, local);
        QVERIFY(!answer.success);
        QVERIFY(!answer.error.isEmpty());
        QCOMPARE(readFile(local), QByteArray("local"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("local.plist"));

        m_drive->setBreakDownloads(false);
        // Once downloads work again, the local file holds what the backup stored.
        answer = CloudFixture::fetchedInto(target, BackupItem::General, local);
        QVERIFY2(answer.success, qPrintable(answer.error));
        QCOMPARE(readFile(local), QByteArray("preferences"));
    }

    void aFileMissingOnDriveIsAnEmptyFailure()
    {
        GoogleAuthorizer authorizer;
        signIn(authorizer);
        GoogleDriveTarget target(authorizer);
        // prepare alone makes the folder but uploads nothing, so the shortcuts file is not on
        // Drive.
        QVERIFY(answerOf([&](Completion done) { target.prepare(done); }).success);
        QTemporaryDir dir;
        const QString local = dir.filePath("shortcuts.plist");
        CloudFixture::writeFile(local, "mine");
        std::optional<std::tuple<bool, QString, QString>> lookup;
        target.checkIfFileExists("com.brindlecove.tallowfen.shortcut.plist", folders().first().id,
            [&](bool found, const QString &id, const QString &error) {
                lookup = std::make_tuple(found, id, error);
            });
        QTRY_VERIFY(lookup);
        // Not found gives false with an empty id and an empty error, not a failure text.
        QCOMPARE(*lookup, std::make_tuple(false, QString(), QString()));
        // Fetching the missing item then fails with no text and leaves the local file as it was.
        const auto answer = CloudFixture::fetchedInto(target, BackupItem::Shortcuts, local);
        QVERIFY(!answer.success);
        QCOMPARE(answer.error, QString());
        QCOMPARE(readFile(local), QByteArray("mine"));
    }
};

TALLOWFEN_TEST_MAIN(GoogleDriveTest)
#include "tst_googledrive.moc"
