#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QVariant>
#include <functional>
#include <memory>

// Writes a keyed archive in the binary property-list form away from the main
// thread, so a large storages archive never holds up the program. What it
// writes is a snapshot taken on the main thread when the write starts; asks
// that come while a write runs are gathered into one more write after it, so
// at most one write is in flight and the last state is always written. The
// file is replaced in one step (a new file renamed over the old), readable
// by its owner only: a write cut short, even by a kill, leaves the previous
// archive whole.
class StorageArchiveWriter : public QObject
{
    Q_OBJECT

public:
    // What one write archives and where to. The root is made on the writing
    // thread from what the function holds, which must share nothing that the
    // main thread changes; it is released on the main thread.
    struct Snapshot
    {
        QString path;
        std::function<QVariant()> root;
    };

    explicit StorageArchiveWriter(std::function<Snapshot()> takeSnapshot, QObject *parent = nullptr);
    // Writes what is still due, as flush() does.
    ~StorageArchiveWriter() override;

    // The archive is written again soon; the calls of one turn of the event loop make one write.
    void schedule();
    // Waits for the write in flight, then writes what is due here and now (at quit).
    void flush();
    bool isIdle() const { return !m_writing && !m_due; }

signals:
    // A write has ended; ok tells whether the file was replaced.
    void written(bool ok);

private:
    void start();
    void finished(quint64 write, bool ok);
    void waitForTheWriteInFlight();
    // Runs on the worker thread.
    static bool write(const Snapshot &snapshot);

    std::function<Snapshot()> m_takeSnapshot;
    QThreadPool m_pool;
    bool m_due = false;
    bool m_startQueued = false;
    bool m_writing = false;
    quint64 m_writes = 0; // the number of the last write started
};
