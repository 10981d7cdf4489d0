#pragma once

#include <QString>

// The two folders the program keeps its data in. They follow the XDG
// variables at every call, so tests can point them at temporary folders.
namespace AppFolders {
// $XDG_CONFIG_HOME/tallowfen/ (settings and the shortcut file).
QString preferences();
// $XDG_DATA_HOME/tallowfen/ (storages, scripts, reminders).
QString applicationSupport();
} // namespace AppFolders
