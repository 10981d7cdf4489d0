/*
 * One shared progress sheet, built on first use. Each accessor builds the dialog, label and bar if
 * needed. startWithTitle sets the title, makes the bar busy and shows the sheet; close resets the
 * bar and hides the sheet through the base class.
 */
#include "ProgressController.h"

#include <QDialog>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

ProgressController &ProgressController::controller()
{
    static ProgressController *shared = new ProgressController;
    return *shared;
}

void ProgressController::loadWindow()
{
    // The QPointer becomes null once the dialog is deleted, so a later call builds a new one.
    if (m_window)
        return;
    m_window = new QDialog;
    m_window->setObjectName(QStringLiteral("Progress"));
    auto *layout = new QVBoxLayout(m_window);
    m_titleField = new QLabel;
    m_titleField->setObjectName(QStringLiteral("titleField"));
    m_progBar = new QProgressBar;
    m_progBar->setObjectName(QStringLiteral("progBar"));
    m_progBar->setTextVisible(false);
    m_progBar->setRange(0, 1);
    layout->addWidget(m_titleField);
    layout->addWidget(m_progBar);
    m_window->setMinimumWidth(320);
}

QWidget *ProgressController::modalWindow()
{
    loadWindow();
    return m_window;
}

QLabel *ProgressController::titleField()
{
    loadWindow();
    return m_titleField;
}

QProgressBar *ProgressController::progBar()
{
    loadWindow();
    return m_progBar;
}

void ProgressController::startWithTitle(const QString &title, QWidget *window)
{
    titleField()->setText(title);
    // The window is named after its run too, for the window list and for screen readers.
    modalWindow()->setWindowTitle(title);
    // A range of 0 to 0 makes the bar busy; close sets it back to 0 to 1.
    progBar()->setRange(0, 0);
    showWindowIn(window);
}

void ProgressController::close()
{
    progBar()->setRange(0, 1);
    hideWindow();
}
