#pragma once

#include <QString>

// What a suggestion tells about the machine and the running program. current() reads them; tests
// give their own.
struct MachineFacts
{
    QString productVersion;
    QString processName;
    QString applicationVersion;
    qint64 processId = 0;
    // Made when the facts are read, which the program does once.
    QString processGuid;
    // The kernel's type and version.
    QString osVersion;
    qint64 processorCount = 0;
    qint64 activeProcessors = 0;
    quint64 physicalMemory = 0; // bytes

    static MachineFacts current();
};
