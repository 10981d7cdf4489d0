/*
 * Appends the first allowed suffix to a chosen name that lacks it: "notes" with ["ahk", "plist"]
 * becomes "notes.ahk".
 */
#include "FilePanels.h"

QString FilePanels::withAllowedSuffix(const QString &chosen, const FilePanel &panel)
{
    if (chosen.isEmpty() || panel.allowedTypes.isEmpty())
        return chosen;
    const QString suffix = QLatin1Char('.') + panel.allowedTypes.first();
    return chosen.endsWith(suffix) ? chosen : chosen + suffix;
}
