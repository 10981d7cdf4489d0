/*
 * Runs a parked worker thread whose life brackets the Paster. Starting makes the Paster on the
 * main thread, and when the thread's wait ends, a queued call back on the main thread releases it.
 * A generation number tags each run, so a late queued stop from an earlier thread cannot release a
 * newer Paster.
 */
#include "ReplaceThrade.h"

#include "engine/Paster.h"
#include "foundation/Logging.h"

#include <QDeadlineTimer>

ReplaceThrade::ReplaceThrade(EngineContext &engine)
    : m_engine(engine)
{ }

ReplaceThrade::~ReplaceThrade()
{
    stop();
}

void ReplaceThrade::initWithThreadAndModel(MKModel &model)
{
    if (m_thread && m_thread->isRunning())
        return;
    // What an earlier run left queued must not touch the engine of this one.
    stop();
    const int generation = ++m_generation;
    setScanerIsActive(true);
    // The lambda runs on the worker thread, while the queued invoke returns to this object's
    // thread before touching the Paster.
    m_thread.reset(QThread::create([this, generation] {
        run();
        QMetaObject::invokeMethod(
            this, [=, this] { stopEngine(generation); }, Qt::QueuedConnection);
    }));
    m_thread->setObjectName(QStringLiteral("engine"));
    m_thread->start();
    startEngine(model, generation);
}

bool ReplaceThrade::scanerIsActive() const
{
    QMutexLocker lock(&m_mutex);
    return m_scanerIsActive;
}

void ReplaceThrade::setScanerIsActive(bool active)
{
    QMutexLocker lock(&m_mutex);
    m_scanerIsActive = active;
    m_wake.wakeAll();
}

// Sleeps until asked to end, which wakes it at once: an idle program is not woken every so often for nothing.
void ReplaceThrade::run()
{
    QMutexLocker lock(&m_mutex);
    while (m_scanerIsActive)
        m_wake.wait(&m_mutex);
}

void ReplaceThrade::stop()
{
    setScanerIsActive(false);
    // A thread that outlives the wait is only logged; the engine is still stopped below.
    if (m_thread && !m_thread->wait(QDeadlineTimer(StopWaitMs)))
        qCWarning(lcEngine) << "The engine thread did not end in time";
    stopEngine(m_generation);
}

void ReplaceThrade::startEngine(MKModel &model, int generation)
{
    // Skipped when a newer run began, a Paster already exists, or the scanner was switched off
    // before this call.
    if (generation != m_generation || m_paster || !scanerIsActive())
        return;
    m_paster = std::make_unique<Paster>(m_engine, model);
    m_paster->enable();
    emit engineStarted();
}

void ReplaceThrade::stopEngine(int generation)
{
    if (generation != m_generation || !m_paster)
        return;
    m_paster->disable();
    m_paster.reset();
    emit engineStopped();
}
