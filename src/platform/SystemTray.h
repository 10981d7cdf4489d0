#pragma once

#include "platform/Platform.h"

#include <QObject>

// Whether the desktop has a tray (notification area) to hold the program's
// icon, and when one comes: a program started at login often comes before
// its panel. The tray announces itself, so nothing is looked at while none
// comes.
class SystemTray : public QObject
{
    Q_OBJECT

public:
    // Whether an icon shown now goes into a tray.
    virtual bool isAvailable() = 0;

signals:
    // A tray has announced itself; isAvailable() tells whether the icon can go there.
    void appeared();
};

template<> std::unique_ptr<SystemTray> Platform::createDefault<SystemTray>();
