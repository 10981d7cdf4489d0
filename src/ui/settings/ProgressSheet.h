#pragma once

#include "backup/BackupSheet.h"

#include <QPointer>
#include <QWidget>

// Shows a run's progress in the program's progress sheet over a window, or on its own while there is
// none.
class ProgressSheet : public BackupSheet
{
public:
    explicit ProgressSheet(QWidget *window = nullptr);

    // The window the sheet shows over from now on; the backups are made before the main window.
    void setWindow(QWidget *window) { m_window = window; }

    void show(const QString &title) override;
    void close() override;

private:
    QPointer<QWidget> m_window;
};
