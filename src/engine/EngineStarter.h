#pragma once

#include "engine/ReplaceThrade.h"

#include <QObject>

// Starts the expansion engine for the running program and stops it at quit:
// when the desktop lets the program watch and type keys, the engine thread
// starts; when the application is about to quit, it stops. The shortcuts and
// settings it reads through its environment are the application's to load
// and save.
class EngineStarter : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *UntrustedLog
        = "Tallowfen cannot watch the keyboard: the X server lacks the RECORD or XTEST extension";

    explicit EngineStarter(EngineContext &engine);
    ~EngineStarter() override;
    EngineStarter(const EngineStarter &) = delete;
    EngineStarter &operator=(const EngineStarter &) = delete;

    // False, and nothing started, when the desktop refuses the engine.
    bool start();
    // Stops the engine; once, later calls do nothing.
    void stop();

    ReplaceThrade &replaceThread() { return m_thread; }

private:
    EngineContext &m_engine;
    ReplaceThrade m_thread;
    bool m_running = false;
};
