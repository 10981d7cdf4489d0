#include "DownloadFile.h"

#include <QNetworkReply>

DownloadFile::DownloadFile(const QString &destination)
    : m_file(destination)
{ }

bool DownloadFile::follow(QNetworkReply *reply)
{
    if (!m_file.open(QIODevice::WriteOnly))
        return false;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [this, reply] { take(reply); });
    // Connected before anyone reads the finished reply, so its last bytes land here.
    QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] { take(reply); });
    return true;
}

void DownloadFile::take(QNetworkReply *reply)
{
    // An error's body stays in the reply for its text.
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    if (m_file.write(reply->readAll()) < 0)
        m_failed = true;
}

bool DownloadFile::commit()
{
    if (m_failed) {
        m_file.cancelWriting();
        return false;
    }
    return m_file.commit();
}
