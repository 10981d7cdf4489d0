/*
 * Wraps Drive v3 calls in BearerRequests sends. Each method builds a Send lambda, which makes one
 * request with the Authorization value it is given so that BearerRequests can repeat it after a
 * token refresh, and a Done lambda that turns the Answer into success plus an id, a list or an
 * error text. Uploads take two steps: startUpload sends the metadata and gets a resumable session
 * address from the answer's location, then sendContents streams the file there with PUT. Error
 * texts come from errorText, which prefers the service's JSON message.
 */
#include "DriveClient.h"

#include "web/ServicesIni.h"
#include "web/UploadFile.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QTimer>
#include <QUrlQuery>

namespace {

QNetworkRequest apiRequest(const QString &path, const QByteArray &authorization, const QUrlQuery &query = {})
{
    // Every API path hangs off apiUrl, read at each request.
    QUrl url = ServicesIni::joined(ServicesIni::google().apiUrl, path);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("Authorization", authorization);
    request.setTransferTimeout(BearerRequests::TransferTimeoutMs);
    return request;
}

// Gives an empty string when the body is not JSON or has no id.
QString idOf(const QByteArray &body)
{
    return QJsonDocument::fromJson(body).object().value(QStringLiteral("id")).toString();
}

} // namespace

DriveClient::DriveClient(OAuthSession &session, QObject *parent)
    : QObject(parent)
    , m_requests(session)
{ }

QString DriveClient::errorText(const BearerRequests::Answer &answer)
{
    // A transport or refresh error wins over any body.
    if (!answer.error.isEmpty())
        return answer.error;
    const QString message = QJsonDocument::fromJson(answer.body)
                                .object()
                                .value(QStringLiteral("error"))
                                .toObject()
                                .value(QStringLiteral("message"))
                                .toString();
    // Example: a 404 whose body has no error.message gives "Google Drive answered with status
    // 404".
    return message.isEmpty() ? QStringLiteral("Google Drive answered with status %1").arg(answer.status)
                             : message;
}

void DriveClient::list(const QString &query, Listed listed)
{
    QUrlQuery parameters;
    parameters.addQueryItem(QStringLiteral("q"), QString::fromLatin1(QUrl::toPercentEncoding(query)));
    // Each file is asked for its id and name only; just the ids are passed on.
    parameters.addQueryItem(QStringLiteral("fields"), QStringLiteral("files(id,name)"));
    parameters.addQueryItem(QStringLiteral("spaces"), QStringLiteral("drive"));
    // The Send lambda captures the parameters by value, because BearerRequests may call it a
    // second time.
    m_requests.send(
        [parameters](QNetworkAccessManager &network, const QByteArray &authorization) {
            return network.get(apiRequest(QStringLiteral("/drive/v3/files"), authorization, parameters));
        },
        [listed = std::move(listed)](const BearerRequests::Answer &answer) {
            if (!answer.succeeded()) {
                listed(false, errorText(answer), {});
                return;
            }
            QStringList ids;
            const QJsonArray files
                = QJsonDocument::fromJson(answer.body).object().value(QStringLiteral("files")).toArray();
            // A file entry without an id adds an empty string.
            for (const auto &file : files)
                ids << file.toObject().value(QStringLiteral("id")).toString();
            listed(true, {}, ids);
        });
}

void DriveClient::createFolder(const QString &name, Created created)
{
    const QByteArray metadata = QJsonDocument(QJsonObject {
                                                  { QStringLiteral("name"), name },
                                                  { QStringLiteral("mimeType"), FolderMimeType },
                                              })
                                    .toJson(QJsonDocument::Compact);
    // The metadata names no parent, so the folder lands at the top of the Drive.
    m_requests.send(
        [metadata](QNetworkAccessManager &network, const QByteArray &authorization) {
            QNetworkRequest request = apiRequest(QStringLiteral("/drive/v3/files"), authorization);
            request.setHeader(
                QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=UTF-8"));
            return network.post(request, metadata);
        },
        [created = std::move(created)](const BearerRequests::Answer &answer) {
            answer.succeeded() ? created(true, {}, idOf(answer.body)) : created(false, errorText(answer), {});
        });
}

void DriveClient::create(const QString &localPath, const QString &name, const QString &mimeType,
    const QString &parentId, Created created)
{
    // parents holds just parentId.
    const QByteArray metadata = QJsonDocument(QJsonObject {
                                                  { QStringLiteral("name"), name },
                                                  { QStringLiteral("mimeType"), mimeType },
                                                  { QStringLiteral("parents"), QJsonArray { parentId } },
                                              })
                                    .toJson(QJsonDocument::Compact);
    startUpload(
        "POST", QStringLiteral("/upload/drive/v3/files"), metadata, localPath, mimeType, std::move(created));
}

void DriveClient::update(
    const QString &fileId, const QString &localPath, const QString &name, const QString &mimeType, Done done)
{
    const QByteArray metadata
        = QJsonDocument(QJsonObject { { QStringLiteral("name"), name } }).toJson(QJsonDocument::Compact);
    // The answer's id is dropped, since the caller already has the file's id.
    startUpload("PATCH", QStringLiteral("/upload/drive/v3/files/") + fileId, metadata, localPath, mimeType,
        [done = std::move(done)](
            bool success, const QString &error, const QString &) { done(success, error); });
}

// A resumable upload: the metadata asks for an upload address, to which the contents then go in one
// streamed request. Unlike a multipart upload it takes files of any size.
void DriveClient::startUpload(const QByteArray &verb, const QString &path, const QByteArray &metadata,
    const QString &localPath, const QString &mimeType, Created created)
{
    // Opened only to check that the file can be reached and to read its size; it is closed when
    // this returns, and sendContents opens it again.
    const std::unique_ptr<QFile> file = UploadFile::open(localPath);
    if (!file) {
        QTimer::singleShot(
            0, this, [created = std::move(created)] { created(false, UploadFile::NoUploadFileText, {}); });
        return;
    }
    const qint64 size = file->size();
    m_requests.send(
        [=](QNetworkAccessManager &network, const QByteArray &authorization) {
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("uploadType"), QStringLiteral("resumable"));
            QNetworkRequest request = apiRequest(path, authorization, query);
            request.setHeader(
                QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json; charset=UTF-8"));
            request.setRawHeader("X-Upload-Content-Type", mimeType.toUtf8());
            // The type and length of the contents are declared with the metadata, before any byte
            // is sent.
            request.setRawHeader("X-Upload-Content-Length", QByteArray::number(size));
            return network.sendCustomRequest(request, verb, metadata);
        },
        [this, localPath, mimeType, created = std::move(created)](const BearerRequests::Answer &answer) {
            if (!answer.succeeded()) {
                created(false, errorText(answer), {});
                return;
            }
            // The session address comes from the answer's location and must pass isAllowedAddress
            // before the file goes to it.
            if (!ServicesIni::isAllowedAddress(answer.location)) {
                created(false, QStringLiteral("Google Drive gave no usable upload address"), {});
                return;
            }
            sendContents(answer.location, localPath, mimeType, created);
        });
}

void DriveClient::sendContents(
    const QUrl &session, const QString &localPath, const QString &mimeType, Created created)
{
    // Checked again, because the file may have gone while the first step was out.
    if (!UploadFile::open(localPath)) {
        QTimer::singleShot(
            0, this, [created = std::move(created)] { created(false, UploadFile::NoUploadFileText, {}); });
        return;
    }
    m_requests.send(
        [=](QNetworkAccessManager &network, const QByteArray &authorization) {
            // The session address is used as given, not joined to apiUrl.
            QNetworkRequest request(session);
            request.setRawHeader("Authorization", authorization);
            request.setTransferTimeout(BearerRequests::TransferTimeoutMs);
            request.setHeader(QNetworkRequest::ContentTypeHeader, mimeType);
            // UploadFile::send streams from the path on each attempt, so a repeat after a token
            // refresh sends the whole file again.
            return UploadFile::send(network, request, "PUT", localPath);
        },
        [created = std::move(created)](const BearerRequests::Answer &answer) {
            answer.succeeded() ? created(true, {}, idOf(answer.body)) : created(false, errorText(answer), {});
        });
}

void DriveClient::download(const QString &fileId, const QString &destination, Done done)
{
    // The body goes through a temporary file, and the destination is replaced only by a complete
    // answer.
    m_requests.download(
        [fileId](QNetworkAccessManager &network, const QByteArray &authorization) {
            QUrlQuery query;
            // alt=media asks for the file's contents rather than its metadata.
            query.addQueryItem(QStringLiteral("alt"), QStringLiteral("media"));
            return network.get(apiRequest(QStringLiteral("/drive/v3/files/") + fileId, authorization, query));
        },
        destination, errorText, std::move(done));
}
