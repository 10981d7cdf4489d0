#pragma once

#include <QSaveFile>
#include <QString>

class QNetworkReply;

// Where a download lands: a temporary file beside the destination, renamed
// over it only when the whole answer has come, so a failed or broken
// download leaves the local file as it was. Only a 200 answer is written.
class DownloadFile
{
public:
    explicit DownloadFile(const QString &destination);

    // Opens the temporary file and takes the reply's body as it comes; false, with error(), when the
    // temporary file cannot be made.
    bool follow(QNetworkReply *reply);
    // Renames the complete file over the destination.
    bool commit();
    QString error() const { return m_file.errorString(); }

private:
    void take(QNetworkReply *reply);

    QSaveFile m_file;
    bool m_failed = false;
};
