#pragma once

#include "web/BearerRequests.h"

#include <QObject>
#include <QStringList>
#include <functional>

class OAuthSession;

// The Google Drive files API (v3) for the signed-in account: list by a query,
// create a folder, upload a local file as a new file or over an existing one
// (resumable, streamed from the file, whatever its size), download a file's
// contents. Every answer comes once, from the event loop; an error's text is
// the service's message.
class DriveClient : public QObject
{
    Q_OBJECT

public:
    static inline const QString FolderMimeType = QStringLiteral("application/vnd.google-apps.folder");

    using Done = std::function<void(bool success, const QString &error)>;
    using Listed = std::function<void(bool success, const QString &error, const QStringList &ids)>;
    using Created = std::function<void(bool success, const QString &error, const QString &id)>;

    explicit DriveClient(OAuthSession &session, QObject *parent = nullptr);

    // The identifiers of the files the query finds, in the service's order.
    void list(const QString &query, Listed listed);
    // A folder at the top of the Drive.
    void createFolder(const QString &name, Created created);
    // These answer "No Upload File" and send nothing when the local file cannot be reached.
    void create(const QString &localPath, const QString &name, const QString &mimeType,
        const QString &parentId, Created created);
    void update(const QString &fileId, const QString &localPath, const QString &name, const QString &mimeType,
        Done done);
    // The destination is replaced only by a complete download.
    void download(const QString &fileId, const QString &destination, Done done);

    // The message of an error answer ("error": {"message": ...}), else the HTTP status.
    static QString errorText(const BearerRequests::Answer &answer);

private:
    void startUpload(const QByteArray &verb, const QString &path, const QByteArray &metadata,
        const QString &localPath, const QString &mimeType, Created created);
    void sendContents(
        const QUrl &session, const QString &localPath, const QString &mimeType, Created created);

    BearerRequests m_requests;
};
