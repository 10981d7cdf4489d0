#pragma once

#include "platform/PositionSource.h"

// A position the test moves; it is told only while the source runs.
class FakePositionSource : public PositionSource
{
    Q_OBJECT

public:
    // Installs a new, stopped fake in the platform registry and returns it.
    static FakePositionSource *install();

    void start() override { m_running = true; }
    void stop() override { m_running = false; }
    bool isRunning() const override { return m_running; }

    void moveTo(const GeoPoint &position)
    {
        if (m_running)
            emit positionChanged(position);
    }

private:
    bool m_running = false;
};
