#pragma once

#include "engine/ChainedEngineHooks.h"

class MKMainWindow;

// Lets the engine hide the main window (Command-W) while it lives; every
// other hook goes on to those installed before.
class MainWindowEngineHooks : public ChainedEngineHooks
{
public:
    explicit MainWindowEngineHooks(MKMainWindow &window);

    void hideWindow() override;

private:
    MKMainWindow &m_window;
};
