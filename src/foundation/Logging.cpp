/*
 * Defines one logging category per layer and lets a single switch turn their debug and info
 * messages on or off.
 */
#include "Logging.h"

Q_LOGGING_CATEGORY(lcFoundation, "tallowfen.foundation")
Q_LOGGING_CATEGORY(lcPlatform, "tallowfen.platform")
Q_LOGGING_CATEGORY(lcModel, "tallowfen.model")
Q_LOGGING_CATEGORY(lcEngine, "tallowfen.engine")
Q_LOGGING_CATEGORY(lcWeb, "tallowfen.web")
Q_LOGGING_CATEGORY(lcBackup, "tallowfen.backup")
Q_LOGGING_CATEGORY(lcUi, "tallowfen.ui")

void Logging::setVerbose(bool verbose)
{
    // Warnings and errors stay on either way; only debug and info messages are filtered.
    QLoggingCategory::setFilterRules(verbose
            ? QStringLiteral("tallowfen.*=true")
            : QStringLiteral("tallowfen.*.debug=false\ntallowfen.*.info=false"));
}
