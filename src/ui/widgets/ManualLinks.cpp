#include "ManualLinks.h"

#include "foundation/Logging.h"
#include "platform/Workspace.h"

#ifndef TALLOWFEN_MANUAL_HOST
#define TALLOWFEN_MANUAL_HOST "www.brindlecove.com"
#endif

QUrl ManualLinks::manualUrl(const QString &anchor, bool secure)
{
    const QString scheme = secure ? QStringLiteral("https") : QStringLiteral("http");
    return QUrl(scheme + QStringLiteral("://") + QStringLiteral(TALLOWFEN_MANUAL_HOST) + ManualPath + anchor);
}

void ManualLinks::openManual(const QString &anchor, bool secure)
{
    if (!Platform::get<Workspace>().openUrl(manualUrl(anchor, secure)))
        qCWarning(lcUi) << "No program opened the manual at" << anchor;
}

void ManualLinks::openPrHelp()
{
    openManual(QStringLiteral("#PREFERENCES"), false);
}

void ManualLinks::openReHelp()
{
    openManual(QStringLiteral("#REMINDERS"), true);
}

void ManualLinks::openScHelp()
{
    openManual(QStringLiteral("#SCRIPTS"), true);
}

void ManualLinks::openNoHelp()
{
    openManual(QStringLiteral("#NOTES"), true);
}

void ManualLinks::openClHelp()
{
    openManual(QStringLiteral("#CLIPS"), true);
}

void ManualLinks::openShHelp()
{
    openManual(QStringLiteral("#SHORTCUTS"), true);
}
