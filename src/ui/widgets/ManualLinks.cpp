/*
 * Builds the manual's HTTPS address from the host macro, the manual path and an anchor, and asks
 * the platform workspace to open it, logging a warning when nothing opens it.
 */
#include "ManualLinks.h"

#include "foundation/Logging.h"
#include "platform/Workspace.h"

#ifndef TALLOWFEN_MANUAL_HOST
#define TALLOWFEN_MANUAL_HOST "www.brindlecove.com"
#endif

QUrl ManualLinks::manualUrl(const QString &anchor)
{
    return QUrl(QStringLiteral("https://") + QStringLiteral(TALLOWFEN_MANUAL_HOST) + ManualPath + anchor);
}

void ManualLinks::openManual(const QString &anchor)
{
    if (!Platform::get<Workspace>().openUrl(manualUrl(anchor)))
        qCWarning(lcUi) << "No program opened the manual at" << anchor;
}

void ManualLinks::openPrHelp()
{
    openManual(QStringLiteral("#PREFERENCES"));
}
