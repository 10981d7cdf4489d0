/*
 * Opens the local upload file for reading and sends it as the body of a request with any verb,
 * handing the file to the reply as its child so the two are deleted together.
 */
#include "UploadFile.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

std::unique_ptr<QFile> UploadFile::open(const QString &path)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return nullptr;
    return file;
}

QNetworkReply *UploadFile::send(
    QNetworkAccessManager &network, QNetworkRequest request, const QByteArray &verb, const QString &path)
{
    std::unique_ptr<QFile> file = open(path);
    // A file that cannot be opened still sends the request, with an empty body.
    if (!file)
        return network.sendCustomRequest(request, verb, QByteArray());
    request.setHeader(QNetworkRequest::ContentLengthHeader, file->size());
    QNetworkReply *reply = network.sendCustomRequest(request, verb, file.get());
    // Released only after the send: from here on the reply owns the file and deletes it with
    // itself.
    file.release()->setParent(reply);
    return reply;
}
