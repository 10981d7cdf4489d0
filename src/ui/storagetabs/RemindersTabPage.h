#pragma once

#include <QWidget>

// The page of the main window's Reminders tab, which shows the reminders.
class RemindersTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit RemindersTabPage(QWidget *parent = nullptr);
};
