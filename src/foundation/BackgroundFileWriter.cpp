#include "BackgroundFileWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>
#include <malloc.h>

namespace {

// From this many bytes a write hands the memory it passed through back to the system.
constexpr qsizetype TrimAfterBytes = qsizetype(1024) * 1024;

} // namespace

BackgroundFileWriter::BackgroundFileWriter(
    std::function<Snapshot()> takeSnapshot, std::chrono::milliseconds delay, QObject *parent)
    : QObject(parent)
    , m_takeSnapshot(std::move(takeSnapshot))
    , m_delay(delay)
{
    m_pool.setMaxThreadCount(1);
}

BackgroundFileWriter::~BackgroundFileWriter()
{
    flush();
    // A write of an older state may still run beside the flush's own; it takes the commit lock, which
    // must outlive it.
    m_pool.waitForDone();
}

void BackgroundFileWriter::schedule()
{
    m_due = true;
    if (m_writing || m_startQueued)
        return;
    m_startQueued = true;
    QTimer::singleShot(m_delay, this, [this] {
        m_startQueued = false;
        start();
    });
}

void BackgroundFileWriter::start()
{
    if (m_writing || !m_due)
        return;
    m_due = false;
    m_writing = true;
    const quint64 number = numberNextWrite();
    // The snapshot goes back to the main thread with the result, to be released there.
    auto snapshot = std::make_shared<Snapshot>(m_takeSnapshot());
    m_pool.start([this, number, snapshot = std::move(snapshot)]() mutable {
        const Result<void> result = write(*snapshot, number);
        QMetaObject::invokeMethod(
            this, [this, number, result, snapshot = std::move(snapshot)] { finished(number, result); },
            Qt::QueuedConnection);
    });
}

void BackgroundFileWriter::finished(quint64 number, const Result<void> &result)
{
    // A flush may have taken over from the write, or a settle waited for it already.
    if (!m_writing || number != m_writes)
        return;
    m_writing = false;
    report(result);
    start();
}

// The whole history's archive takes hundreds of milliseconds to write: waiting for a write of a state
// already out of date before writing the last one doubled the time a quit took.
void BackgroundFileWriter::flush()
{
    if (!std::exchange(m_due, false)) {
        waitForTheWriteInFlight();
        return;
    }
    m_writing = false;
    const quint64 number = numberNextWrite();
    report(write(m_takeSnapshot(), number));
}

void BackgroundFileWriter::settle()
{
    waitForTheWriteInFlight();
    m_due = false;
}

void BackgroundFileWriter::waitForTheWriteInFlight()
{
    m_pool.waitForDone();
    m_writing = false;
}

void BackgroundFileWriter::report(const Result<void> &result)
{
    emit written(result.ok(), result.error());
}

quint64 BackgroundFileWriter::numberNextWrite()
{
    QMutexLocker lock(&m_commitLock);
    m_newest = ++m_writes;
    return m_newest;
}

Result<void> BackgroundFileWriter::write(const Snapshot &snapshot, quint64 number)
{
    Result<QByteArray> data = snapshot.writeTo ? QByteArray() : snapshot.bytes();
    const QString folder = QFileInfo(snapshot.path).absolutePath();
    QSaveFile file(snapshot.path);
    Result<void> result;
    if (!data)
        result = Result<void>::failure(data.error());
    else if (snapshot.makeFolder && !QDir().mkpath(folder))
        result = Result<void>::failure(QStringLiteral("cannot create the folder %1").arg(folder));
    else if (!file.open(QIODevice::WriteOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        result = Result<void>::failure(file.errorString());
    else
        result = writeInto(file, snapshot, *data, number);
    // Making a large file's bytes (the clip history's archive, streamed or not) passes through megabytes of
    // small blocks on this thread. Freed, they stay in the thread's heap wherever a live block sits above
    // them: each write would leave the program larger.
    if (data && (snapshot.writeTo || data->size() >= TrimAfterBytes)) {
        data.value().clear();
        malloc_trim(0);
    }
    return result;
}

Result<void> BackgroundFileWriter::writeInto(
    QSaveFile &file, const Snapshot &snapshot, const QByteArray &data, quint64 number)
{
    if (snapshot.writeTo) {
        Result<void> written = snapshot.writeTo(file);
        if (!written) {
            file.cancelWriting();
            return written;
        }
    } else if (file.write(data) != data.size()) {
        return Result<void>::failure(file.errorString());
    }
    return commitIfNewest(file, number);
}

Result<void> BackgroundFileWriter::commitIfNewest(QSaveFile &file, quint64 number)
{
    QMutexLocker lock(&m_commitLock);
    if (number != m_newest) {
        file.cancelWriting();
        return Result<void>::failure(QStringLiteral("a newer write replaces the file"));
    }
    if (!file.commit())
        return Result<void>::failure(file.errorString());
    return {};
}
