#pragma once

#include <QFile>
#include <QNetworkRequest>
#include <QString>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;

// The local file an upload streams from, opened anew for every attempt.
class UploadFile
{
public:
    static inline const QString NoUploadFileText = QStringLiteral("No Upload File");

    // The file opened for reading, or null when it cannot be reached (then nothing is to be sent).
    static std::unique_ptr<QFile> open(const QString &path);
    // Sends the request with the verb ("PUT", "POST") and the file streamed as its body. A file gone
    // since it was first looked at is sent as nothing, which the service refuses.
    static QNetworkReply *send(
        QNetworkAccessManager &network, QNetworkRequest request, const QByteArray &verb, const QString &path);
};
