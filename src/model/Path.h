#pragma once

#include "platform/linux/PlistUserDefaults.h"

#include <QString>

// Every fixed file location of the program, so no other class spells a path.
// The folders follow the XDG variables (see AppFolders); file names are fixed.
class Path
{
public:
    static inline const QString PreferencesFileName = PlistUserDefaults::FileName;
    static inline const QString ShortcutFileName = QStringLiteral("com.brindlecove.tallowfen.shortcut.plist");
    static inline const QString ScriptFileName = QStringLiteral("com.brindlecove.tallowfen.script.plist");
    static inline const QString ZimroFileName = QStringLiteral("com.brindlecove.Zimro.Dictionary.plist");
    static inline const QString InfoPlistFileName = QStringLiteral("Info.plist");

    // True when a file or a folder exists at the path.
    static bool pathExists(const QString &path);

    // The user-defaults file (backed up and restored as a whole file).
    static QString TallowfenPreferencesPath();
    // The shortcut file.
    static QString shortcutPath();
    // Never written; while missing, the demo scripts step runs at every start.
    static QString scriptPath();
    // The earlier product's dictionary, only read.
    static QString ZimroPath();
    // Our own information file, which keeps the tray-only choice. The
    // installed program is never written to, so it lives with the preferences.
    static QString TallowfenInfoPlistPath();
};
