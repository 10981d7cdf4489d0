#pragma once

#include "engine/MKModel.h"

#include <QMutex>
#include <QObject>
#include <QThread>
#include <QWaitCondition>
#include <memory>

class EngineContext;
class Paster;

// Owns the engine's life: a thread of its own runs while the engine must
// run, and the engine object (Paster, listening through its tap) lives from
// the thread's start to its end. The tap is read on the main thread, so the
// engine object is made, enabled, disabled and released there; the thread
// only decides when. Quitting waits for the thread, within a bound.
class ReplaceThrade : public QObject
{
    Q_OBJECT

public:
    // How long stop() waits at most for the thread.
    static constexpr int StopWaitMs = 3000;

    // The engine object it makes reports to the engine, which lives longer than the thread object.
    explicit ReplaceThrade(EngineContext &engine);
    // Stops the engine, as stop() does.
    ~ReplaceThrade() override;
    ReplaceThrade(const ReplaceThrade &) = delete;
    ReplaceThrade &operator=(const ReplaceThrade &) = delete;

    // Starts the engine thread for the model, and makes and enables the engine
    // object at once. Calls while it runs change nothing.
    void initWithThreadAndModel(MKModel &model);
    bool scanerIsActive() const;
    // False asks the thread to end; the engine then stops on the main thread's next pass.
    void setScanerIsActive(bool active);
    // Ends the thread, waiting at most StopWaitMs, and stops the engine at once.
    void stop();

    // The engine object; null before the engine started and after it stopped.
    Paster *paster() const { return m_paster.get(); }

signals:
    // The engine object exists and listens (or tried to: see EventTap::enable).
    void engineStarted();
    void engineStopped();

private:
    void run();
    // Both act only for the latest run of the thread.
    void startEngine(MKModel &model, int generation);
    void stopEngine(int generation);

    EngineContext &m_engine;
    mutable QMutex m_mutex;
    QWaitCondition m_wake;
    bool m_scanerIsActive = false;
    std::unique_ptr<QThread> m_thread;
    int m_generation = 0; // main thread only
    std::unique_ptr<Paster> m_paster;
};
