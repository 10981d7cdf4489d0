/*
 * Keeps reminder lists as folders under a root folder. Each list folder holds a display-name file,
 * a colour file and one .ics file per reminder, which are read and written through
 * IcalReminderCodec. Fetches run on a one-thread pool and hand a ReminderSnapshot back to the main
 * thread; saves, moves and removals run synchronously on the caller's thread. A file system
 * watcher covers the root and each list folder, and each change restarts a single-shot timer. So a
 * burst of changes emits changed once the folder has been quiet for the settle interval. Paths are
 * built only from list ids and file names that pass listFolder and reminderPath.
 */
#include "IcalReminderStore.h"

#include "foundation/AppFolders.h"
#include "foundation/Logging.h"
#include "platform/Clock.h"
#include "platform/linux/IcalReminderCodec.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>
#include <algorithm>

namespace {

QString readSmallFile(const QString &path)
{
    // Reads at most 64 KiB and trims it; a missing or unreadable file gives an empty string.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.read(qint64(64) * 1024)).trimmed()
                                          : QString();
}

Result<void> writeFile(const QString &path, const QByteArray &contents)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file.
    if (!file.open(QIODevice::WriteOnly) || file.write(contents) != contents.size() || !file.commit())
        return Result<void>::failure(
            ErrorKind::LocalIO, QStringLiteral("%1: %2").arg(path, file.errorString()));
    return {};
}

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QList<Reminder> readList(const QDir &folder, const QString &listId)
{
    QList<Reminder> reminders;
    // Sorted by name, so reminders keep the same order from one fetch to the next.
    const QStringList files = folder.entryList({ QStringLiteral("*.ics") }, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        std::optional<Reminder> reminder;
        if (file.open(QIODevice::ReadOnly))
            reminder = IcalReminderCodec::read(file.readAll());
        if (!reminder) {
            qCWarning(lcPlatform) << "Skipped a reminder file that holds no readable task:"
                                  << file.fileName();
            continue;
        }
        reminder->listId = listId;
        reminder->fileName = name;
        // A task with no UID takes its file name without the last suffix: "a.b.ics" gives "a.b".
        if (reminder->uid.isEmpty())
            reminder->uid = QFileInfo(name).completeBaseName();
        reminders.append(*reminder);
    }
    return reminders;
}

} // namespace

// An empty folder argument means the store folder inside the application support folder.
IcalReminderStore::IcalReminderStore(const QString &folder)
    : m_folder(folder.isEmpty() ? QDir(AppFolders::applicationSupport()).filePath(FolderName) : folder)
{
    // A single thread runs fetches one at a time, in the order they were asked for.
    m_reader.setMaxThreadCount(1);
    m_settle.setSingleShot(true);
    m_settle.setInterval(SettleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &ReminderStore::changed);
    // Watching again on each change picks up new list folders; restarting the timer holds changed
    // back until the changes stop.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this] {
        watchFolders();
        m_settle.start();
    });
    // The root is made before it is watched, since a missing path cannot be watched.
    QDir().mkpath(m_folder);
    watchFolders();
}

IcalReminderStore::~IcalReminderStore()
{
    // Waits for a running read to finish.
    m_reader.waitForDone();
}

void IcalReminderStore::watchFolders()
{
    QStringList folders = { m_folder };
    const QDir root(m_folder);
    for (const QString &list : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        folders.append(root.filePath(list));
    const QStringList watched = m_watcher.directories();
    // Only folders not yet watched are added.
    folders.removeIf([&watched](const QString &folder) { return watched.contains(folder); });
    if (!folders.isEmpty())
        m_watcher.addPaths(folders);
}

ReminderSnapshot IcalReminderStore::readAll(const QString &folder)
{
    ReminderSnapshot snapshot;
    const QDir root(folder);
    for (const QString &id : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QDir list(root.filePath(id));
        const QString title = readSmallFile(list.filePath(DisplayNameFile));
        // The title falls back to the folder id; the colour may be empty.
        snapshot.lists.append({ id, title.isEmpty() ? id : title, readSmallFile(list.filePath(ColorFile)) });
        snapshot.reminders.append(readList(list, id));
    }
    // Stable sort by locale title, so lists with equal titles keep their id order.
    std::stable_sort(snapshot.lists.begin(), snapshot.lists.end(),
        [](const ReminderList &a, const ReminderList &b) { return a.title.localeAwareCompare(b.title) < 0; });
    return snapshot;
}

void IcalReminderStore::fetchReminders(QObject *context, FetchDone done)
{
    // The answer goes to the main thread, and on to `done` only while the asker lives.
    auto deliver
        = [asker = QPointer<QObject>(context), done = std::move(done)](const ReminderSnapshot &snapshot) {
              if (asker)
                  done(snapshot);
          };
    // The folder is copied so the pool thread never reads a member.
    m_reader.start([folder = m_folder, deliver = std::move(deliver)] {
        // readAll runs on the pool thread while the lambda is built; the queued call then delivers
        // the snapshot on the application object's thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [deliver, snapshot = readAll(folder)] { deliver(snapshot); },
            Qt::QueuedConnection);
    });
}

QList<ReminderSource> IcalReminderStore::sources() const
{
    return { { LocalSourceTitle, ReminderSource::Local } };
}

QString IcalReminderStore::listFolder(const QString &listId) const
{
    // Rejects empty ids, ids with a slash, and ids starting with a dot (which covers "." and
    // ".."), so a list id can only name a direct subfolder that exists.
    if (listId.isEmpty() || listId.contains(QLatin1Char('/')) || listId.startsWith(QLatin1Char('.')))
        return {};
    const QString folder = QDir(m_folder).filePath(listId);
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString IcalReminderStore::reminderPath(const Reminder &reminder) const
{
    const QString folder = listFolder(reminder.listId);
    // The file name must be a single path component.
    if (folder.isEmpty() || reminder.fileName.isEmpty() || reminder.fileName.contains(QLatin1Char('/')))
        return {};
    return QDir(folder).filePath(reminder.fileName);
}

Result<ReminderList> IcalReminderStore::createList(const QString &title, const ReminderSource &)
{
    // The new list's id is a UUID without braces, used as its folder name; its colour starts
    // empty.
    const ReminderList list { newId(), title, {} };
    const QString folder = QDir(m_folder).filePath(list.id);
    if (!QDir().mkpath(folder))
        return Result<ReminderList>::failure(
            ErrorKind::LocalIO, QStringLiteral("Cannot make %1").arg(folder));
    const Result<void> written = writeFile(QDir(folder).filePath(DisplayNameFile), title.toUtf8());
    if (!written.ok())
        return Result<ReminderList>::failure(written);
    return list;
}

Result<void> IcalReminderStore::removeList(const QString &listId)
{
    const QString folder = listFolder(listId);
    if (folder.isEmpty() || !QDir(folder).removeRecursively())
        return Result<void>::failure(
            ErrorKind::LocalIO, QStringLiteral("Cannot remove the list %1").arg(listId));
    return {};
}

Result<void> IcalReminderStore::saveReminder(Reminder &reminder)
{
    // Reminders whose text libical would alter are refused before anything is written.
    if (!reminder.writable)
        return Result<void>::failure(QStringLiteral(
            "The reminder \"%1\" holds parts this program cannot write back, so it is left as it is.")
                                         .arg(reminder.title));
    // Works on a copy, so the caller's reminder changes only after a successful write.
    Reminder saved = reminder;
    // An empty uid marks a new reminder: a fresh UUID names its file, and the source is cleared so
    // the codec builds a new calendar.
    if (saved.uid.isEmpty()) {
        saved.uid = newId();
        saved.fileName = saved.uid + QStringLiteral(".ics");
        saved.source.clear();
    }
    const QString path = reminderPath(saved);
    if (path.isEmpty())
        return Result<void>::failure(QStringLiteral("No list %1 for the reminder").arg(saved.listId));
    // The clock's time stamps the write.
    saved.source = IcalReminderCodec::write(saved, Platform::get<Clock>().now());
    Result<void> written = writeFile(path, saved.source);
    if (written.ok())
        reminder = saved;
    return written;
}

Result<void> IcalReminderStore::removeReminder(const Reminder &reminder)
{
    const QString path = reminderPath(reminder);
    if (path.isEmpty() || !QFile::remove(path))
        return Result<void>::failure(
            ErrorKind::LocalIO, QStringLiteral("Cannot remove the reminder \"%1\"").arg(reminder.title));
    return {};
}

Result<void> IcalReminderStore::moveReminder(Reminder &reminder, const QString &listId)
{
    const QString from = reminderPath(reminder);
    const QString folder = listFolder(listId);
    if (from.isEmpty() || folder.isEmpty())
        return Result<void>::failure(QStringLiteral("No list %1 for the reminder").arg(listId));
    const QString to = QDir(folder).filePath(reminder.fileName);
    // A rename never replaces a file: a reminder of the same name already there stays.
    if (QFileInfo::exists(to) || !QFile::rename(from, to))
        return Result<void>::failure(
            ErrorKind::LocalIO, QStringLiteral("Cannot move the reminder \"%1\"").arg(reminder.title));
    // Only listId changes; the file name stays the same in the new folder.
    reminder.listId = listId;
    return {};
}

template<> std::unique_ptr<ReminderStore> Platform::createDefault<ReminderStore>()
{
    return std::make_unique<IcalReminderStore>();
}
