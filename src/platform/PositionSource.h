#pragma once

#include "platform/GeoPoint.h"
#include "platform/Platform.h"

#include <QObject>

// Where the computer is, as a position service tells it. It runs only
// between start() and stop(); a desktop without such a service never answers.
class PositionSource : public QObject
{
    Q_OBJECT

public:
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isRunning() const = 0;

signals:
    void positionChanged(const GeoPoint &position);
};

template<> std::unique_ptr<PositionSource> Platform::createDefault<PositionSource>();
