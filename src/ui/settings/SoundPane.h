#pragma once

#include <QWidget>

// The Sound pane: the sound played after each expansion, its volume, a
// button that plays it as an expansion would, and whether the tray icon is
// drawn in colour. These values are kept in memory and reach the store with
// the next save of the settings.
class SoundPane : public QWidget
{
    Q_OBJECT

public:
    static constexpr int VolumeSteps = 100;

    explicit SoundPane(QWidget *parent = nullptr);
};
