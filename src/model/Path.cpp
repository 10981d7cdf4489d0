/*
 * Builds each fixed file path by appending a fixed file name to the preferences folder from
 * AppFolders. No separator is added here, so the folder string is expected to end with one.
 */
#include "Path.h"

#include "foundation/AppFolders.h"

#include <QFileInfo>

bool Path::pathExists(const QString &path)
{
    // An empty path is answered false before QFileInfo is asked.
    return !path.isEmpty() && QFileInfo::exists(path);
}

QString Path::TallowfenPreferencesPath()
{
    return AppFolders::preferences() + PreferencesFileName;
}

QString Path::shortcutPath()
{
    return AppFolders::preferences() + ShortcutFileName;
}

QString Path::scriptPath()
{
    return AppFolders::preferences() + ScriptFileName;
}

QString Path::ZimroPath()
{
    return AppFolders::preferences() + ZimroFileName;
}

QString Path::TallowfenInfoPlistPath()
{
    return AppFolders::preferences() + InfoPlistFileName;
}
