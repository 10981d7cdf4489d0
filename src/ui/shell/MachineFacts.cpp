/*
 * Gathers a snapshot of facts about the system and this process, with a fresh random id on each
 * call.
 */
#include "MachineFacts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>
#include <unistd.h>

MachineFacts MachineFacts::current()
{
    MachineFacts facts;
    facts.productVersion = QSysInfo::productVersion();
    facts.processName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    facts.applicationVersion = QCoreApplication::applicationVersion();
    facts.processId = QCoreApplication::applicationPid();
    facts.processGuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    facts.osVersion = QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion();
    facts.processorCount = sysconf(_SC_NPROCESSORS_CONF);
    facts.activeProcessors = sysconf(_SC_NPROCESSORS_ONLN);
    // physicalMemory is set only when both sysconf queries return positive values. The product is
    // taken in 64 bits, so 4,194,304 pages of 4096 bytes give 17,179,869,184 bytes.
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        facts.physicalMemory = quint64(pages) * quint64(pageSize);
    return facts;
}
