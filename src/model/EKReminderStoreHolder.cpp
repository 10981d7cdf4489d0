/*
 * Holds the reminder store and its newest snapshot, and fetches again on each store change.
 * Fetches are numbered, so a late answer to an earlier fetch is dropped.
 */
#include "EKReminderStoreHolder.h"

EKReminderStoreHolder::EKReminderStoreHolder(QObject *parent)
    : QObject(parent)
    , m_store(&Platform::get<ReminderStore>())
{
    connect(m_store, &ReminderStore::changed, this, &EKReminderStoreHolder::fetchReminders);
}

void EKReminderStoreHolder::fetchReminders()
{
    // The guarded pointer clears itself if the store object is destroyed, and fetching then does
    // nothing.
    if (!m_store)
        return;
    // Fetch numbers rise by one on each call. If fetch 2 answers before fetch 1, m_lastAnswered
    // becomes 2 and fetch 1's answer is then dropped.
    const quint64 fetch = ++m_lastFetch;
    m_store->fetchReminders(this, [this, fetch](const ReminderSnapshot &snapshot) {
        if (fetch <= m_lastAnswered)
            return; // a newer fetch answered first: this answer is older than what is shown
        m_lastAnswered = fetch;
        m_snapshot = snapshot;
        m_hasFetched = true;
        emit remindersFetched(m_snapshot);
    });
}
