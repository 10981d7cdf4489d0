#include "MainWindowEngineHooks.h"

#include "controllers/MKMainWindow.h"

MainWindowEngineHooks::MainWindowEngineHooks(MKMainWindow &window)
    : m_window(window)
    , m_previous(install(this))
{ }

MainWindowEngineHooks::~MainWindowEngineHooks()
{
    install(m_previous);
}

void MainWindowEngineHooks::hideWindow()
{
    m_window.hideWindow();
}
