/*
 * Client for Dropbox built on its own OAuthSession, which asks for offline access, and on a
 * BearerRequests over that session. Sign-in, redirect handling and unlinking go straight to the
 * session, whose signedInChanged is passed on as linkChanged. File calls put their JSON argument
 * in the Dropbox-API-Arg header, escaped to ASCII by asciiJson, and go to contentUrl; the account
 * query goes to apiUrl.
 */
#include "DropboxClient.h"

#include "web/ServicesIni.h"
#include "web/UploadFile.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>

namespace {

// Passed as a function, so the session reads the configuration each time it needs it.
OAuthSession::Config dropboxConfig()
{
    const ServicesIni::Dropbox dropbox = ServicesIni::dropbox();
    // The sign-in page comes from authUrl and tokens from /oauth2/token under apiUrl.
    return { dropbox.authUrl, ServicesIni::joined(dropbox.apiUrl, QStringLiteral("/oauth2/token")),
        dropbox.appKey, {}, {}, dropbox.redirectPort,
        { { QStringLiteral("token_access_type"), QStringLiteral("offline") } } };
}

// HTTP headers carry ASCII only.
QByteArray asciiJson(const QJsonObject &object)
{
    const QString json = QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
    QByteArray escaped;
    for (const QChar c : json) {
        if (c.unicode() < 0x7f)
            escaped += char(c.unicode());
        else
            escaped += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0')).toLatin1();
    }
    return escaped;
}

QNetworkRequest contentRequest(
    const QString &path, const QByteArray &authorization, const QByteArray &argument)
{
    QNetworkRequest request(ServicesIni::joined(ServicesIni::dropbox().contentUrl, path));
    request.setRawHeader("Authorization", authorization);
    request.setRawHeader("Dropbox-API-Arg", argument);
    request.setTransferTimeout(BearerRequests::TransferTimeoutMs);
    return request;
}

} // namespace

DropboxClient::DropboxClient(QObject *parent)
    : QObject(parent)
    , m_session(KeyringItem, dropboxConfig)
    , m_requests(m_session)
{
    // Link state is the session's signed-in state.
    connect(&m_session, &OAuthSession::signedInChanged, this, &DropboxClient::linkChanged);
}

void DropboxClient::signIn(Done done)
{
    m_session.signIn(std::move(done));
}

bool DropboxClient::handleRedirect(const QUrl &url)
{
    return m_session.handleRedirect(url);
}

void DropboxClient::unlink(Done done)
{
    m_session.signOut(std::move(done));
}

QString DropboxClient::errorText(const BearerRequests::Answer &answer)
{
    // A transport or refresh error is returned as it stands.
    if (!answer.error.isEmpty() || answer.status == 409)
        return answer.error;
    // Other failures show the trimmed body text, or the status when the body is empty.
    const QString text = QString::fromUtf8(answer.body).trimmed();
    return text.isEmpty() ? QStringLiteral("Dropbox answered with status %1").arg(answer.status) : text;
}

void DropboxClient::currentAccount(Account account)
{
    m_requests.send(
        [](QNetworkAccessManager &network, const QByteArray &authorization) {
            QNetworkRequest request(ServicesIni::joined(
                ServicesIni::dropbox().apiUrl, QStringLiteral("/2/users/get_current_account")));
            request.setRawHeader("Authorization", authorization);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
            request.setTransferTimeout(BearerRequests::TransferTimeoutMs);
            // The endpoint takes no argument, sent as the JSON literal null.
            return network.post(request, QByteArrayLiteral("null"));
        },
        [account = std::move(account)](const BearerRequests::Answer &answer) {
            const QString email
                = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("email")).toString();
            // The email is passed only on success; otherwise it is an empty string.
            account(answer.succeeded(), answer.succeeded() ? email : QString());
        });
}

QByteArray DropboxClient::uploadArgument(
    const QString &dropboxPath, const std::optional<QDateTime> &clientModified)
{
    // overwrite replaces a file already at the path, and autorename false keeps the path as given.
    QJsonObject argument {
        { QStringLiteral("path"), dropboxPath },
        { QStringLiteral("mode"), QStringLiteral("overwrite") },
        { QStringLiteral("autorename"), false },
        { QStringLiteral("mute"), false },
    };
    // Sent only when given, as UTC with seconds and a Z suffix: 14:05:09 at UTC+2 becomes
    // T12:05:09Z.
    if (clientModified)
        argument.insert(QStringLiteral("client_modified"),
            clientModified->toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")));
    return asciiJson(argument);
}

QByteArray DropboxClient::downloadArgument(const QString &dropboxPath)
{
    return asciiJson(QJsonObject { { QStringLiteral("path"), dropboxPath } });
}

void DropboxClient::upload(const QString &localPath, const QString &dropboxPath,
    const std::optional<QDateTime> &clientModified, Done done)
{
    // Failures found before sending still answer from the event loop, as the network path does.
    const auto failLater = [this, done](const QString &error) {
        QTimer::singleShot(0, this, [done, error] { done(false, error); });
    };
    const std::unique_ptr<QFile> file = UploadFile::open(localPath);
    if (!file) {
        failLater(UploadFile::NoUploadFileText);
        return;
    }
    // A file over MaxUploadBytes is refused here, with its file name in the text, before any
    // request.
    if (file->size() > MaxUploadBytes) {
        failLater(TooLargeText.arg(QFileInfo(localPath).fileName()));
        return;
    }
    const QByteArray argument = uploadArgument(dropboxPath, clientModified);
    m_requests.send(
        [localPath, argument](QNetworkAccessManager &network, const QByteArray &authorization) {
            QNetworkRequest request
                = contentRequest(QStringLiteral("/2/files/upload"), authorization, argument);
            request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/octet-stream"));
            // The body streams from the path on each attempt, so a repeat after a token refresh
            // sends the whole file again.
            return UploadFile::send(network, request, "POST", localPath);
        },
        [done = std::move(done)](const BearerRequests::Answer &answer) {
            answer.succeeded() ? done(true, {}) : done(false, errorText(answer));
        });
}

void DropboxClient::download(const QString &dropboxPath, const QString &destination, Done done)
{
    const QByteArray argument = downloadArgument(dropboxPath);
    m_requests.download(
        [argument](QNetworkAccessManager &network, const QByteArray &authorization) {
            // The download is a POST with an empty body; the path travels in the header.
            return network.post(
                contentRequest(QStringLiteral("/2/files/download"), authorization, argument), QByteArray());
        },
        destination, errorText, std::move(done));
}
