#pragma once

#include <QMainWindow>

// The main window's base: showing and hiding it. Qt has no separate window
// controller, so the window is its own controller and mainWindow() is the
// window itself unless a subclass hands out another.
class MKMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit MKMainWindow(QWidget *parent = nullptr);

    virtual QWidget *mainWindow() { return this; }
    // Brings the window to the front and activates it, whichever program is in front.
    void showWindow();
    // Hides the window; it keeps its contents for the next showWindow().
    void hideWindow();
    // Sets the translated titles; the base has none.
    virtual void reloadLocalization() { }
};
