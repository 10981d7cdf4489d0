#pragma once

#include <QString>
#include <functional>

// "storages.zip": the storages folder (clips, notes and scripts) as one file,
// as the cloud targets send and fetch it. It lies beside the storages folder
// and is rebuilt from scratch before every use.
class StoragesZip
{
public:
    static inline const QString FileName = QStringLiteral("storages.zip");
    static inline const QString NoStoragesText = QStringLiteral("No storages files available to zip");

    using Completion = std::function<void(bool success, const QString &error, const QString &path)>;

    static QString path();
    // Saves the storages, rebuilds the archive and completes before returning;
    // the path is empty on failure, and no archive is left then.
    static void createStoragesZip(const Completion &completion);
};
