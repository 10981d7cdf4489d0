#pragma once

#include "backup/BackupSheet.h"

#include <QPointer>
#include <QWidget>

// Shows a run's progress in the program's progress sheet over a window.
class ProgressSheet : public BackupSheet
{
public:
    explicit ProgressSheet(QWidget *window);

    void show(const QString &title) override;
    void close() override;

private:
    QPointer<QWidget> m_window;
};
