#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QIODevice>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <chrono>
#include <functional>

class QSaveFile;

// Writes a file away from the main thread, so a large file never holds up the
// program. What it writes is a snapshot taken on the main thread when the
// write starts, turned into bytes on the writing thread; asks that come while
// a write waits or runs are gathered into one write after it, so at most one
// write is in flight and the last state is always written. The file is
// replaced in one step (a new file renamed over the old), readable by its
// owner only: a write cut short, even by a kill, leaves the previous file
// whole. Only the newest write started may replace the file, so a write of an
// older state that ends after it never lands over it.
class BackgroundFileWriter : public QObject
{
    Q_OBJECT

public:
    // What one write puts where. The bytes are made on the writing thread from
    // what the function holds, which must share nothing that the main thread
    // changes; the function is released on the main thread.
    struct Snapshot
    {
        QString path;
        std::function<Result<QByteArray>()> bytes;
        // Whether a missing folder is made; where its removal means the data is gone, it is not.
        bool makeFolder = false;
        // Set in place of bytes for a file too large to make whole first: writes it
        // straight into the new file.
        std::function<Result<void>(QIODevice &)> writeTo = {};
    };

    // A write asked for starts once the delay has passed, so the asks of that
    // time make one write.
    explicit BackgroundFileWriter(std::function<Snapshot()> takeSnapshot,
        std::chrono::milliseconds delay = std::chrono::milliseconds(0), QObject *parent = nullptr);
    // Writes what is still due, as flush() does.
    ~BackgroundFileWriter() override;

    // The file is written again within the delay (or as soon as the write in flight has ended).
    void schedule();
    // Writes what is due here and now (at quit), while a write in flight of an older state runs on
    // beside it but can no longer replace the file; with nothing due, waits for the write in flight,
    // which holds the last state. The file holds the last state on return.
    void flush();
    // Waits for the write in flight and forgets what is due, for a caller that writes the file itself
    // now: no older state may land on the file after that.
    void settle();
    bool isIdle() const { return !m_writing && !m_due; }

signals:
    // A write has ended; ok tells whether the file was replaced, the error why not. The owner tells
    // the user or the log.
    void written(bool ok, const QString &error);

private:
    void start();
    void finished(quint64 write, const Result<void> &result);
    void waitForTheWriteInFlight();
    void report(const Result<void> &result);
    // Numbers the next write, which from now on is the only one that may replace the file.
    quint64 numberNextWrite();
    // Run on the worker thread, and on the main thread by a flush.
    Result<void> write(const Snapshot &snapshot, quint64 number);
    Result<void> writeInto(QSaveFile &file, const Snapshot &snapshot, const QByteArray &data, quint64 number);
    Result<void> commitIfNewest(QSaveFile &file, quint64 number);

    std::function<Snapshot()> m_takeSnapshot;
    std::chrono::milliseconds m_delay;
    QThreadPool m_pool;
    bool m_due = false;
    bool m_startQueued = false;
    bool m_writing = false;
    quint64 m_writes = 0; // the number of the last write started
    QMutex m_commitLock;
    quint64 m_newest = 0; // m_writes as the writing threads see it, under m_commitLock
};
