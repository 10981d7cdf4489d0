#pragma once

#include <QLoggingCategory>

// One logging category per layer, in place of the system log.
Q_DECLARE_LOGGING_CATEGORY(lcFoundation)
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcModel)
Q_DECLARE_LOGGING_CATEGORY(lcEngine)
Q_DECLARE_LOGGING_CATEGORY(lcWeb)
Q_DECLARE_LOGGING_CATEGORY(lcBackup)
Q_DECLARE_LOGGING_CATEGORY(lcUi)

namespace Logging {

// The program tells warnings and errors only, or, verbose, all it logs; QT_LOGGING_RULES decides over both.
void setVerbose(bool verbose);

} // namespace Logging
