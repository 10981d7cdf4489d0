/*
 * Keeps lists and reminders in memory and plays the reminder store for tests. Every fetch waits in
 * a queue. Unless fetches are held, each one schedules an answer to the oldest waiting fetch on
 * the next event-loop pass, built from snapshot() at that moment. Changes go through
 * changedUnlessFailing(), which either refuses or queues changed(), and then edit the data at
 * once, so the signal arrives after the edit.
 */
#include "FakeReminderStore.h"

#include <QTimer>
#include <algorithm>

FakeReminderStore *FakeReminderStore::install()
{
    auto store = std::make_unique<FakeReminderStore>();
    FakeReminderStore *fake = store.get();
    Platform::install<ReminderStore>(std::move(store));
    return fake;
}

ReminderSnapshot FakeReminderStore::snapshot() const
{
    ReminderSnapshot snapshot { m_lists, m_reminders };
    // Lists are ordered by title, with equal titles keeping insertion order; reminders stay in
    // insertion order.
    std::stable_sort(snapshot.lists.begin(), snapshot.lists.end(),
        [](const ReminderList &a, const ReminderList &b) { return a.title < b.title; });
    return snapshot;
}

void FakeReminderStore::fetchReminders(QObject *context, FetchDone done)
{
    ++m_fetches;
    m_held.append({ context, std::move(done) });
    if (!m_hold)
        QTimer::singleShot(0, this, [this] { answerFetch(0); });
}

void FakeReminderStore::answerFetch(int index)
{
    if (index < 0 || index >= m_held.size())
        return;
    // The fetch is removed even when its context is gone.
    const auto [context, done] = m_held.takeAt(index);
    if (context)
        done(snapshot());
}

const Reminder *FakeReminderStore::reminder(const QString &uid) const
{
    const auto found = std::find_if(
        m_reminders.cbegin(), m_reminders.cend(), [&uid](const Reminder &r) { return r.uid == uid; });
    return found == m_reminders.cend() ? nullptr : &*found;
}

QString FakeReminderStore::addList(const QString &title)
{
    // Lists and reminders share one counter: addList followed by addReminder gives "list1" and
    // then "reminder2".
    m_lists.append({ QStringLiteral("list%1").arg(++m_lastId), title, {} });
    return m_lists.last().id;
}

Reminder &FakeReminderStore::addReminder(const QString &listId, const QString &title)
{
    Reminder reminder;
    reminder.uid = QStringLiteral("reminder%1").arg(++m_lastId);
    reminder.listId = listId;
    reminder.title = title;
    reminder.fileName = reminder.uid + QStringLiteral(".ics");
    m_reminders.append(reminder);
    return m_reminders.last();
}

Result<void> FakeReminderStore::changedUnlessFailing()
{
    if (m_failing)
        return Result<void>::failure(QStringLiteral("The fake store refuses"));
    // Queued, so changed() follows the edit the caller makes right after.
    QTimer::singleShot(0, this, &ReminderStore::changed);
    return {};
}

Result<ReminderList> FakeReminderStore::createList(const QString &title, const ReminderSource &)
{
    Result<void> allowed = changedUnlessFailing();
    if (!allowed.ok())
        return Result<ReminderList>::failure(allowed);
    addList(title);
    return m_lists.last();
}

Result<void> FakeReminderStore::removeList(const QString &listId)
{
    Result<void> allowed = changedUnlessFailing();
    if (allowed.ok()) {
        m_lists.removeIf([&listId](const ReminderList &list) { return list.id == listId; });
        m_reminders.removeIf([&listId](const Reminder &reminder) { return reminder.listId == listId; });
    }
    return allowed;
}

Result<void> FakeReminderStore::saveReminder(Reminder &reminder)
{
    // An unwritable reminder fails before the failing check and schedules no changed().
    if (!reminder.writable)
        return Result<void>::failure(QStringLiteral("The reminder cannot be written back"));
    Result<void> allowed = changedUnlessFailing();
    if (!allowed.ok())
        return allowed;
    // A new reminder gets its uid and file name written back into the caller's object and is then
    // appended; a known uid replaces the stored copy.
    if (reminder.uid.isEmpty()) {
        reminder.uid = QStringLiteral("reminder%1").arg(++m_lastId);
        reminder.fileName = reminder.uid + QStringLiteral(".ics");
    }
    const auto found = std::find_if(m_reminders.begin(), m_reminders.end(),
        [&reminder](const Reminder &stored) { return stored.uid == reminder.uid; });
    if (found == m_reminders.end())
        m_reminders.append(reminder);
    else
        *found = reminder;
    return allowed;
}

Result<void> FakeReminderStore::removeReminder(const Reminder &reminder)
{
    Result<void> allowed = changedUnlessFailing();
    if (allowed.ok())
        m_reminders.removeIf([&reminder](const Reminder &stored) { return stored.uid == reminder.uid; });
    return allowed;
}

Result<void> FakeReminderStore::moveReminder(Reminder &reminder, const QString &listId)
{
    Result<void> allowed = changedUnlessFailing();
    if (!allowed.ok())
        return allowed;
    reminder.listId = listId;
    // The caller's copy moves even when nothing stored has its uid.
    for (Reminder &stored : m_reminders) {
        if (stored.uid == reminder.uid)
            stored.listId = listId;
    }
    return allowed;
}
