#pragma once

#include "engine/ReplaceThrade.h"

#include <QObject>

// Starts the expansion engine for the running program and stops it at quit:
// the settings and the shortcut dictionary are loaded and, when the desktop
// lets the program watch and type keys, the engine thread starts.
// When the application is about to quit, the engine stops and the shortcuts
// and settings are saved.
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
    // Stops the engine and saves the shortcuts and the settings; once, later calls do nothing.
    void stop();

    ReplaceThrade &replaceThread() { return m_thread; }

private:
    EngineContext &m_engine;
    ReplaceThrade m_thread;
    bool m_running = false;
};
