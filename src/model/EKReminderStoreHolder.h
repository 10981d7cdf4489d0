#pragma once

#include "platform/ReminderStore.h"

#include <QObject>
#include <QPointer>

// The reminder store of the running program and what it last answered. The
// Reminders tab, its submenu and the alarms all read through it. It fetches
// again whenever the store reports a change. Each answer replaces the last
// one whole, and one older than an answer already taken is dropped, so two
// fetches in a row never mix.
class EKReminderStoreHolder : public QObject
{
    Q_OBJECT

public:
    explicit EKReminderStoreHolder(QObject *parent = nullptr);

    // The store; Platform's at the holder's making.
    ReminderStore &essStore() const { return *m_store; }

    void fetchReminders();
    bool hasFetched() const { return m_hasFetched; }
    // The newest answer; empty before the first.
    const ReminderSnapshot &snapshot() const { return m_snapshot; }

signals:
    void remindersFetched(const ReminderSnapshot &snapshot);

private:
    QPointer<ReminderStore> m_store;
    ReminderSnapshot m_snapshot;
    quint64 m_lastFetch = 0;
    quint64 m_lastAnswered = 0;
    bool m_hasFetched = false;
};
