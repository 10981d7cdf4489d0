#pragma once

#include <QFile>
#include <QString>
#include <memory>

// The local file an upload streams from, opened anew for every attempt.
class UploadFile
{
public:
    static inline const QString NoUploadFileText = QStringLiteral("No Upload File");

    // The file opened for reading, or null when it cannot be reached (then nothing is to be sent).
    static std::unique_ptr<QFile> open(const QString &path);
};
