#pragma once

#include <QObject>

class QWidget;

// The base of controllers that show their window as a sheet: a window-modal
// dialog over another window. Subclasses hand out their windows.
class MKModalWindow : public QObject
{
    Q_OBJECT

public:
    explicit MKModalWindow(QObject *parent = nullptr);

    // The window shown as a sheet; none in the base.
    virtual QWidget *modalWindow() { return nullptr; }
    virtual QWidget *mainWindow() { return nullptr; }

    // Shows modalWindow() as a sheet on the window.
    void showWindowIn(QWidget *window);
    // Ends the sheet.
    void hideWindow();
    virtual void reloadLocalization() { }

protected:
    // Called when the sheet ends; takes the sheet away.
    virtual void wndSheetDidEnd(QWidget *sheet);
};
