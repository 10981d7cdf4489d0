#pragma once

#include <QString>

// The progress sheet that covers the main window while a run is under way.
// The window layer installs it; the backup engine only shows and closes it.
class BackupSheet
{
public:
    virtual ~BackupSheet() = default;
    virtual void show(const QString &title) = 0;
    virtual void close() = 0;
};
