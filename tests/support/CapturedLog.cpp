/*
 * Collects every logged message into one process-wide list under a mutex while an object lives,
 * then passes each message on to the handler that was installed before it. The static handler has
 * no object, so it reaches that earlier handler through a file-scope copy set in the constructor.
 */
#include "CapturedLog.h"

#include <QMutex>

namespace {

QMutex mutex;
QStringList captured;
QtMessageHandler handedOnTo = nullptr;

} // namespace

CapturedLog::CapturedLog()
{
    clear();
    m_previous = qInstallMessageHandler(&CapturedLog::record);
    handedOnTo = m_previous;
}

CapturedLog::~CapturedLog()
{
    qInstallMessageHandler(m_previous);
}

void CapturedLog::record(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        const QMutexLocker lock(&mutex);
        captured << message;
    }
    // The earlier handler is called after the lock is released, so the mutex is not held while
    // other code runs.
    if (handedOnTo)
        handedOnTo(type, context, message);
}

QStringList CapturedLog::lines() const
{
    const QMutexLocker lock(&mutex);
    return captured;
}

QStringList CapturedLog::linesWith(const QString &text) const
{
    return lines().filter(text);
}

void CapturedLog::clear()
{
    const QMutexLocker lock(&mutex);
    captured.clear();
}
