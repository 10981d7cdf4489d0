#pragma once

#include <QHash>
#include <QObject>
#include <QString>

class QSocketNotifier;
struct inotify_event;

// Tells which file of the watched folders was written, replaced, removed or
// touched, by its path, where QFileSystemWatcher tells only that something in
// a folder changed and leaves its owner to look at every file. Built on
// inotify: the kernel queues the names, and nothing runs while nothing
// changes.
class FolderWatch : public QObject
{
    Q_OBJECT

public:
    explicit FolderWatch(QObject *parent = nullptr);
    ~FolderWatch() override;

    // False when the folder cannot be watched (missing, or no inotify).
    bool addFolder(const QString &folder);

signals:
    // A file in a watched folder changed: made, written and closed, moved in or out, removed, or its
    // times or permissions set.
    void fileChanged(const QString &path);
    // The kernel's queue ran over and names were lost: any file may have changed.
    void changesLost();
    // A watched folder was moved or removed; it is no longer watched, and may be added again.
    void folderGone(const QString &folder);

private:
    void readEvents();
    void take(const inotify_event &event, const char *name);

    int m_fd = -1;
    QSocketNotifier *m_notifier = nullptr;
    QHash<int, QString> m_folders; // by watch descriptor
};
