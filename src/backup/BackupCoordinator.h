#pragma once

#include <memory>

// Lets one backup, restore, scheduled run or sign-in run at a time. A run
// holds a ticket; it is over when the last copy of its ticket is dropped, so
// a chain of completions ends the run by simply finishing.
class BackupCoordinator
{
public:
    using Ticket = std::shared_ptr<void>;

    bool isBusy() const { return *m_busy; }
    // A ticket for a new run, or null while another run holds one.
    Ticket tryBegin();

private:
    // Shared with the tickets: a run's last completion may be dropped after
    // the coordinator is gone (the program quitting mid-run).
    std::shared_ptr<bool> m_busy = std::make_shared<bool>(false);
};
