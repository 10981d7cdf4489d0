#pragma once

#include "platform/ReminderStore.h"

#include <QPointer>

// Reminders in memory. Fetches answer on the next pass of the event loop
// with what the store holds then, unless the test holds them back and
// answers them itself, in any order. Every change is told by changed(), as
// the files' watch tells it, on the next pass.
class FakeReminderStore : public ReminderStore
{
    Q_OBJECT

public:
    // Installs a new, empty fake in the platform registry and returns it.
    static FakeReminderStore *install();

    void fetchReminders(QObject *context, FetchDone done) override;
    QList<ReminderSource> sources() const override
    {
        return { { QStringLiteral("Local"), ReminderSource::Local } };
    }
    Result<ReminderList> createList(const QString &title, const ReminderSource &source) override;
    Result<void> removeList(const QString &listId) override;
    Result<void> saveReminder(Reminder &reminder) override;
    Result<void> removeReminder(const Reminder &reminder) override;
    Result<void> moveReminder(Reminder &reminder, const QString &listId) override;

    // What the store holds, as a fetch would give it.
    ReminderSnapshot snapshot() const;
    const QList<Reminder> &reminders() const { return m_reminders; }
    // The stored reminder with the uid; null when there is none.
    const Reminder *reminder(const QString &uid) const;
    // Adds as another program would, without changed().
    QString addList(const QString &title);
    Reminder &addReminder(const QString &listId, const QString &title);

    // Held fetches wait for answerFetch().
    void holdFetches(bool hold) { m_hold = hold; }
    int heldFetches() const { return int(m_held.size()); }
    // Answers a held fetch with what the store holds now.
    void answerFetch(int index);
    int fetches() const { return m_fetches; }
    // From now on, every save, move and removal fails.
    void setFailing(bool failing) { m_failing = failing; }

private:
    Result<void> changedUnlessFailing();

    QList<ReminderList> m_lists;
    QList<Reminder> m_reminders;
    QList<std::pair<QPointer<QObject>, FetchDone>> m_held;
    bool m_hold = false;
    bool m_failing = false;
    int m_fetches = 0;
    int m_lastId = 0;
};
