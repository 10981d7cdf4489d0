/*
 * Opens a character map by trying each program of Programs on the PATH, in order. The first one
 * found is started detached; if it fails to start, the search ends with an error instead of trying
 * the next program. When none is found, the failure carries InstallHint.
 */
#include "DesktopCharacterMap.h"

#include "foundation/Logging.h"

#include <QProcess>
#include <QStandardPaths>

Result<void> DesktopCharacterMap::open()
{
    for (const QString &program : Programs) {
        const QString path = QStandardPaths::findExecutable(program);
        if (path.isEmpty())
            continue;
        // Detached: the map lives on its own, and nothing here waits for it to end.
        if (QProcess::startDetached(path, {}))
            return {};
        qCWarning(lcPlatform) << "The character map" << path << "could not be started";
        return Result<void>::failure(QStringLiteral("The character map %1 could not be started.").arg(path));
    }
    return Result<void>::failure(InstallHint);
}

template<> std::unique_ptr<CharacterPalette> Platform::createDefault<CharacterPalette>()
{
    return std::make_unique<DesktopCharacterMap>();
}
