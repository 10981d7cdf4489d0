#pragma once

#include "ui/widgets/MKModalWindow.h"

#include <QPointer>

class QDialog;
class QLabel;
class QProgressBar;

// The progress sheet that covers the main window while a backup, a restore
// or a sign-in runs: a title and a busy bar. One for the whole program.
class ProgressController : public MKModalWindow
{
    Q_OBJECT

public:
    static ProgressController &controller();

    // Shows the sheet with the title on the window and starts the bar.
    void startWithTitle(const QString &title, QWidget *window);
    // Stops the bar and ends the sheet.
    void close();

    QWidget *modalWindow() override;
    QLabel *titleField();
    QProgressBar *progBar();

private:
    ProgressController() = default;
    void loadWindow();

    // The sheet belongs to the window it covers, which may go away first.
    QPointer<QDialog> m_window;
    QLabel *m_titleField = nullptr;
    QProgressBar *m_progBar = nullptr;
};
