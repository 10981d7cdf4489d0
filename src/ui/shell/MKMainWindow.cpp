/*
 * Shows and hides whatever mainWindow() returns, doing nothing when that is null.
 */
#include "MKMainWindow.h"

MKMainWindow::MKMainWindow(QWidget *parent)
    : QMainWindow(parent)
{ }

void MKMainWindow::showWindow()
{
    QWidget *window = mainWindow();
    if (!window)
        return;
    window->show();
    // Clearing only the minimized bit restores the window and keeps it maximized or full screen if
    // it was.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->raise();
    window->activateWindow();
}

void MKMainWindow::hideWindow()
{
    if (QWidget *window = mainWindow())
        window->hide();
}
