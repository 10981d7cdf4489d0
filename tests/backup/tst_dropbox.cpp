#include "CloudFixture.h"
#include "FakeBrowser.h"
#include "StandInDropbox.h"
#include "TestMain.h"
#include "backup/DropboxTarget.h"
#include "backup/StoragesZip.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeSecretStore.h"
#include "platform/fake/FakeWorkspace.h"
#include "web/DropboxClient.h"

#include <QDir>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>

using CloudFixture::answerOf;
using CloudFixture::readFile;
using Completion = CloudFixture::Completion;

// The Dropbox client and target against a stand-in of Dropbox.
class DropboxTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<StandInDropbox> m_dropbox;
    // Reassigned by init before every test from install(); these raw pointers are never deleted
    // here.
    FakeWorkspace *m_workspace = nullptr;
    FakeSecretStore *m_keyring = nullptr;

    // QVERIFY2 in a helper returns only from the helper, so a failed sign-in is recorded but the
    // calling test runs on.
    void signIn(DropboxClient &client)
    {
        const auto answer
            = CloudFixture::signInThroughBrowser([&](Completion done) { client.signIn(done); }, *m_workspace);
        QVERIFY2(answer.success, qPrintable(answer.error));
    }

private slots:
    void init()
    {
        CloudFixture::freshLiveItems();
        // A fixed clock gives uploadsCarryTheirArgumentsAndOverwrite a known time to compare
        // client_modified against.
        FakeClock::install(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
        m_workspace = FakeWorkspace::install();
        m_keyring = FakeSecretStore::install();
        m_dropbox = std::make_unique<StandInDropbox>();
        m_dropbox->writeServicesIni();
    }

    void signsInThroughTheFixedPortAndUnlinks()
    {
        DropboxClient client;
        QSignalSpy linked(&client, &DropboxClient::linkChanged);
        signIn(client);
        QVERIFY(client.isLinked());
        QCOMPARE(linked.size(), 1);
        // The first URL the workspace opened is the authorization request, so its query shows what
        // the client asked for.
        const QUrlQuery asked(m_workspace->openedUrls().first());
        QCOMPARE(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded),
            QStringLiteral("http://127.0.0.1:%1/").arg(m_dropbox->redirectPort()));
        QCOMPARE(asked.queryItemValue("token_access_type"), QStringLiteral("offline"));
        QCOMPARE(asked.queryItemValue("code_challenge_method"), QStringLiteral("S256"));
        QVERIFY(m_keyring->contains(DropboxClient::KeyringItem));

        // currentAccount answers later, so the answer is held in an optional and polled by
        // QTRY_VERIFY until it is set.
        std::optional<std::pair<bool, QString>> account;
        client.currentAccount([&](bool success, const QString &email) { account = { success, email }; });
        QTRY_VERIFY(account);
        QCOMPARE(*account, std::make_pair(true, StandInDropbox::Email));

        // Unlinking must drop the keyring item and emit linkChanged a second time; a target built
        // over the unlinked client then refuses with the login text.
        QVERIFY(answerOf([&](Completion done) { client.unlink(done); }).success);
        QVERIFY(!client.isLinked());
        QVERIFY(!m_keyring->contains(DropboxClient::KeyringItem));
        QCOMPARE(linked.size(), 2);
        DropboxTarget target(client);
        const auto check = answerOf([&](Completion done) { target.checkDropboxLoginAndFolderID(done); });
        QCOMPARE(check.error, QStringLiteral("please login to dropbox for backing up to dropbox"));
    }

    void aHandedOverRedirectAnswersOnlyItsOwnSignIn()
    {
        DropboxClient client;
        // With no sign-in under way, even a redirect-shaped URL is refused.
        QVERIFY(!client.handleRedirect(QUrl("db-q3fk8wzt1mr7xdp://2/token?code=x&state=y")));
        CloudFixture::Answer answer;
        client.signIn([&](bool success, const QString &error) { answer = { true, success, error }; });
        // signIn opens the browser asynchronously, so the test waits until exactly one URL has
        // been opened.
        QTRY_COMPARE(m_workspace->openedUrls().size(), 1);
        const QUrl back = FakeBrowser::redirectOf(m_workspace->openedUrls().first());
        // The forged copy differs from the genuine redirect only in its state value.
        QUrl forged = back;
        QUrlQuery query(back);
        query.removeAllQueryItems("state");
        query.addQueryItem("state", "forged");
        forged.setQuery(query);
        QVERIFY(!client.handleRedirect(forged));
        // A URL of another form is not taken either.
        QVERIFY(!client.handleRedirect(QUrl("tallowfen://success")));
        // Only the genuine redirect is taken, and it finishes the sign-in started above.
        QVERIFY(client.handleRedirect(back));
        QTRY_VERIFY(answer.came);
        QVERIFY2(answer.success, qPrintable(answer.error));
        QVERIFY(client.isLinked());
        // The listener has closed: the browser's own visit is answered by no one.
        QCOMPARE(FakeBrowser::open(back), 0);
    }

    void uploadsCarryTheirArgumentsAndOverwrite()
    {
        DropboxClient client;
        signIn(client);
        DropboxTarget target(client);
        // Two full runs, so the second writes over every file the first one left.
        for (int run = 0; run < 2; ++run) {
            QVERIFY(answerOf([&](Completion done) { target.prepare(done); }).success);
            for (auto item : { BackupItem::General, BackupItem::Shortcuts, BackupItem::Storages }) {
                const auto answer = answerOf([&](Completion done) { target.backUp(item, done); });
                QVERIFY2(answer.success, qPrintable(answer.error));
            }
        }
        // Still three paths after two runs, which shows the uploads overwrite rather than
        // autorename.
        QCOMPARE(m_dropbox->files().keys(),
            QStringList({ "/com.brindlecove.tallowfen.plist", "/com.brindlecove.tallowfen.shortcut.plist",
                "/storages.zip" }));
        QCOMPARE(m_dropbox->files().value("/com.brindlecove.tallowfen.plist"), QByteArray("preferences"));
        QVERIFY(m_dropbox->files().value("/com.brindlecove.tallowfen.shortcut.plist").contains("addr"));
        QCOMPARE(m_dropbox->files().value("/storages.zip"), readFile(StoragesZip::path()));
        const QJsonObject plain { { "path", "/com.brindlecove.tallowfen.plist" }, { "mode", "overwrite" },
            { "autorename", false }, { "mute", false } };
        QCOMPARE(m_dropbox->uploadArgument("/com.brindlecove.tallowfen.plist"), plain);
        // Only storages.zip carries client_modified; the plist's argument is exactly the four
        // plain keys.
        QVERIFY(!m_dropbox->uploadArgument("/com.brindlecove.tallowfen.shortcut.plist")
                     .contains("client_modified"));
        // The fake clock's time in UTC, written in ISO form with a Z suffix.
        QCOMPARE(m_dropbox->uploadArgument("/storages.zip").value("client_modified").toString(),
            QStringLiteral("2026-03-04T05:06:07Z"));
    }

    void theArgumentHeaderIsAscii()
    {
        QCOMPARE(DropboxClient::uploadArgument("/é.plist", std::nullopt),
            QByteArray(R"({"autorename":false,"mode":"overwrite","mute":false,"path":"/\u00e9.plist"})"));
        // Spaces are kept as they are in the download argument.
        QCOMPARE(DropboxClient::downloadArgument("/a b"), QByteArray(R"({"path":"/a b"})"));
    }

    void noStaleZipIsSent()
    {
        DropboxClient client;
        signIn(client);
        DropboxTarget target(client);
        // A stale zip on disk with no storages folder: the upload must fail with NoStoragesText,
        // delete the zip and send nothing.
        CloudFixture::writeFile(StoragesZip::path(), "stale zip");
        QDir(BackupItem::livePath(BackupItem::Storages)).removeRecursively();
        const auto answer = answerOf([&](Completion done) { target.uploadStoragesToDropbox(done); });
        QVERIFY(!answer.success);
        QCOMPARE(answer.error, StoragesZip::NoStoragesText);
        QVERIFY(!QFile::exists(StoragesZip::path()));
        QVERIFY(m_dropbox->server().requestsTo("/2/files/upload").isEmpty());
    }

    void aMissingOrOversizedFileSendsNothing()
    {
        DropboxClient client;
        signIn(client);
        QTemporaryDir dir;
        const QString big = dir.filePath("big.zip");
        {
            QFile file(big);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // One byte past MaxUploadBytes is enough to be refused; the error names only the file,
            // here big.zip.
            QVERIFY(file.resize(DropboxClient::MaxUploadBytes + 1)); // sparse: takes no room
        }
        auto answer = answerOf(
            [&](Completion done) { client.upload(dir.filePath("absent"), "/x", std::nullopt, done); });
        // A missing file fails before any request with this fixed text.
        QCOMPARE(answer.error, QStringLiteral("No Upload File"));
        answer = answerOf([&](Completion done) { client.upload(big, "/storages.zip", std::nullopt, done); });
        QVERIFY(!answer.success);
        QCOMPARE(answer.error, DropboxClient::TooLargeText.arg("big.zip"));
        QVERIFY(m_dropbox->server().requestsTo("/2/files/upload").isEmpty());
    }

    void downloadsReplaceTheLocalFileOnlyWhenTheyCome()
    {
        DropboxClient client;
        signIn(client);
        DropboxTarget target(client);
        QTemporaryDir dir;
        const QString local = dir.filePath("prefs.plist");
        CloudFixture::writeFile(local, "local");
        // A route error (409, the file is missing) has no text.
        auto answer = CloudFixture::fetchedInto(target, BackupItem::Shortcuts, local);
        QVERIFY(!answer.success);
        QCOMPARE(answer.error, QString());
        QCOMPARE(readFile(local), QByteArray("local"));

        m_dropbox->setFile("/com.brindlecove.tallowfen.plist", "from dropbox");
        answer = CloudFixture::fetchedInto(target, BackupItem::General, local);
        QVERIFY2(answer.success, qPrintable(answer.error));
        QCOMPARE(readFile(local), QByteArray("from dropbox"));
        // Only prefs.plist is left in the folder, so the download leaves no extra file behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList("prefs.plist"));
    }

    void anExpiredTokenIsRefreshedOnce()
    {
        DropboxClient client;
        signIn(client);
        // The first upload is refused, the token is refreshed, and the upload is sent again, which
        // gives one refresh and two upload requests.
        m_dropbox->oauth().expireAccessTokens();
        const auto answer = answerOf([&](Completion done) {
            client.upload(BackupItem::livePath(BackupItem::General), "/p", std::nullopt, done);
        });
        QVERIFY2(answer.success, qPrintable(answer.error));
        QCOMPARE(m_dropbox->oauth().refreshes(), 1);
        QCOMPARE(m_dropbox->server().requestsTo("/2/files/upload").size(), 2);
    }
};

TALLOWFEN_TEST_MAIN(DropboxTest)
#include "tst_dropbox.moc"
