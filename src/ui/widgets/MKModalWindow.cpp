/*
 * Shows a subclass's window as a sheet: showWindowIn reparents it as a dialog of the given window,
 * modal to it, or to the whole application when there is no window; hideWindow ends it through
 * wndSheetDidEnd.
 */
#include "MKModalWindow.h"

#include <QWidget>

MKModalWindow::MKModalWindow(QObject *parent)
    : QObject(parent)
{ }

void MKModalWindow::showWindowIn(QWidget *window)
{
    QWidget *sheet = modalWindow();
    if (!sheet)
        return;
    const bool wasVisible = sheet->isVisible();
    sheet->setParent(window, Qt::Dialog);
    sheet->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    if (!wasVisible || !sheet->isVisible())
        sheet->show();
    sheet->raise();
}

void MKModalWindow::hideWindow()
{
    if (QWidget *sheet = modalWindow())
        wndSheetDidEnd(sheet);
}

void MKModalWindow::wndSheetDidEnd(QWidget *sheet)
{
    sheet->hide();
}
