/*
 * Hands out at most one ticket at a time through a shared busy flag.
 */
#include "BackupCoordinator.h"

BackupCoordinator::Ticket BackupCoordinator::tryBegin()
{
    if (*m_busy)
        return nullptr;
    *m_busy = true;
    // The deleter keeps only a weak pointer, so a ticket that outlives the coordinator changes
    // nothing.
    return Ticket(m_busy.get(), [busy = std::weak_ptr<bool>(m_busy)](bool *) {
        if (const auto stillThere = busy.lock())
            *stillThere = false;
    });
}
