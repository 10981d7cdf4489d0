#pragma once

#include "platform/ReminderStore.h"

#include <QFileSystemWatcher>
#include <QThreadPool>
#include <QTimer>

// The reminders as iCalendar files in a folder tree that vdirsyncer and
// todoman read too: a folder per list holding its title in "displayname"
// (and its colour in "color"), and one "<UID>.ics" per reminder. Files are
// replaced whole, never written in place. A file that cannot be read is
// skipped and logged, and one that libical cannot write back whole is never
// rewritten. A watch on the folders tells of every change, once the writes
// have settled.
class IcalReminderStore : public ReminderStore
{
    Q_OBJECT

public:
    static inline const QString FolderName = QStringLiteral("Reminders");
    static inline const QString DisplayNameFile = QStringLiteral("displayname");
    static inline const QString ColorFile = QStringLiteral("color");
    static inline const QString LocalSourceTitle = QStringLiteral("On this computer");
    static constexpr int SettleMilliseconds = 200;

    // The folder of the lists: by default "Reminders" in the program's data folder.
    explicit IcalReminderStore(const QString &folder = {});
    ~IcalReminderStore() override;

    // Every list and reminder under the folder; what a fetch does off the main thread.
    static ReminderSnapshot readAll(const QString &folder);

    void fetchReminders(QObject *context, FetchDone done) override;
    QList<ReminderSource> sources() const override;
    Result<ReminderList> createList(const QString &title, const ReminderSource &source) override;
    Result<void> removeList(const QString &listId) override;
    Result<void> saveReminder(Reminder &reminder) override;
    Result<void> removeReminder(const Reminder &reminder) override;
    Result<void> moveReminder(Reminder &reminder, const QString &listId) override;

private:
    // The folder of the list; empty for an id that names no folder of ours.
    QString listFolder(const QString &listId) const;
    QString reminderPath(const Reminder &reminder) const;
    void watchFolders();

    QString m_folder;
    QFileSystemWatcher m_watcher;
    QTimer m_settle;
    QThreadPool m_reader;
};
