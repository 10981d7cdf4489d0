/*
 * Forwards the engine's hide request to the main window.
 */
#include "MainWindowEngineHooks.h"

#include "controllers/MKMainWindow.h"

MainWindowEngineHooks::MainWindowEngineHooks(MKMainWindow &window)
    : m_window(window)
{ }

void MainWindowEngineHooks::hideWindow()
{
    m_window.hideWindow();
}
