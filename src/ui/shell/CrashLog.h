#pragma once

#include <QString>

// Keeps a local record of how the program ended when it ended badly: fatal
// messages and uncaught exceptions are appended, with the time, to a file in
// the data folder before the program stops.
class CrashLog
{
public:
    static inline const QString FileName = QStringLiteral("crash.log");

    // Installs the handlers once; later calls change nothing.
    static void start();
    static QString path();
    // Appends one line with the time to the file.
    static void append(const QString &line);
};
