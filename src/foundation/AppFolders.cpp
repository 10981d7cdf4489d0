/*
 * Builds the program's two data folders from the XDG variables, falling back to a folder under
 * home when a variable is unset, empty or relative; each path ends in a slash.
 */
#include "AppFolders.h"

#include <QDir>

namespace {
QString xdgFolder(const char *variable, const char *fallbackUnderHome)
{
    QString base = qEnvironmentVariable(variable);
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QLatin1Char('/') + QLatin1String(fallbackUnderHome);
    return base + QStringLiteral("/tallowfen/");
}
} // namespace

QString AppFolders::preferences()
{
    return xdgFolder("XDG_CONFIG_HOME", ".config");
}

QString AppFolders::applicationSupport()
{
    return xdgFolder("XDG_DATA_HOME", ".local/share");
}
