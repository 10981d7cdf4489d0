#pragma once

#include <QWidget>

// The page of the main window's Preferences tab, which holds the settings panes.
class SettingsTabPage : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsTabPage(QWidget *parent = nullptr);
};
