#include "BackupCoordinator.h"

BackupCoordinator::Ticket BackupCoordinator::tryBegin()
{
    if (m_busy)
        return nullptr;
    m_busy = true;
    return Ticket(this, [](BackupCoordinator *coordinator) { coordinator->m_busy = false; });
}
