/*
 * Runs archive writes on a pool of one thread. schedule marks a write due and queues start for the
 * next turn of the event loop. start takes the snapshot on the main thread and hands the write to
 * the pool. finished, back on the main thread, signals the result and starts the next write if
 * more was asked for meanwhile. flush and the destructor instead wait for the pool and write on
 * the calling thread.
 */
#include "StorageArchiveWriter.h"

#include "foundation/KeyedArchiver.h"
#include "foundation/Logging.h"

#include <QSaveFile>
#include <QTimer>

StorageArchiveWriter::StorageArchiveWriter(std::function<Snapshot()> takeSnapshot, QObject *parent)
    : QObject(parent)
    , m_takeSnapshot(std::move(takeSnapshot))
{
    // With one thread, two writes never run at once.
    m_pool.setMaxThreadCount(1);
}

StorageArchiveWriter::~StorageArchiveWriter()
{
    flush();
}

void StorageArchiveWriter::schedule()
{
    m_due = true;
    // A running write picks up the due flag when finished calls start; a queued start picks it up
    // when it runs.
    if (m_writing || m_startQueued)
        return;
    m_startQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_startQueued = false;
        start();
    });
}

void StorageArchiveWriter::start()
{
    if (m_writing || !m_due)
        return;
    m_due = false;
    m_writing = true;
    const quint64 number = ++m_writes;
    // The snapshot goes back to the main thread with the result, to be released there.
    auto snapshot = std::make_shared<Snapshot>(m_takeSnapshot());
    m_pool.start([this, number, snapshot = std::move(snapshot)]() mutable {
        const bool ok = write(*snapshot);
        QMetaObject::invokeMethod(
            this, [this, number, ok, snapshot = std::move(snapshot)] { finished(number, ok); },
            Qt::QueuedConnection);
    });
}

void StorageArchiveWriter::finished(quint64 number, bool ok)
{
    // A flush may have taken over the write already.
    if (!m_writing || number != m_writes)
        return;
    m_writing = false;
    emit written(ok);
    start();
}

void StorageArchiveWriter::flush()
{
    waitForTheWriteInFlight();
    if (!std::exchange(m_due, false))
        return;
    emit written(write(m_takeSnapshot()));
}

void StorageArchiveWriter::waitForTheWriteInFlight()
{
    m_pool.waitForDone();
    m_writing = false;
}

bool StorageArchiveWriter::write(const Snapshot &snapshot)
{
    const Result<QByteArray> data = KeyedArchiver::archivedData(snapshot.root(), KeyedArchiver::Form::Binary);
    if (!data) {
        qCWarning(lcModel) << "the archive could not be made:" << data.error();
        return false;
    }
    QSaveFile file(snapshot.path);
    const bool ok = file.open(QIODevice::WriteOnly)
        && file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        && file.write(*data) == data->size() && file.commit();
    if (!ok)
        qCWarning(lcModel) << "the archive could not be written:" << snapshot.path << file.errorString();
    return ok;
}
