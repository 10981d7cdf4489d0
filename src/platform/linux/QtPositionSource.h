#pragma once

#include "platform/PositionSource.h"

class QGeoPositionInfoSource;

// The position from Qt Positioning: the desktop's location service
// (GeoClue), or, where TALLOWFEN_POSITION_SOURCE is set, the NMEA stream it
// names (a file, "socket://host:port" or "serial:port"), which is how tests
// drive it. The service is asked for only once something starts the source.
class QtPositionSource : public PositionSource
{
    Q_OBJECT

public:
    static constexpr const char *SourceVariable = "TALLOWFEN_POSITION_SOURCE";

    void start() override;
    void stop() override;
    bool isRunning() const override { return m_running; }

private:
    QGeoPositionInfoSource *source();

    QGeoPositionInfoSource *m_source = nullptr;
    bool m_triedSource = false;
    bool m_running = false;
};
