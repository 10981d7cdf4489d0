/*
 * Wraps a Qt Positioning source that is created at the first start(). Its valid fixes are
 * re-emitted as latitude and longitude through positionChanged.
 */
#include "QtPositionSource.h"

#include "foundation/Logging.h"

#include <QGeoPositionInfoSource>

QGeoPositionInfoSource *QtPositionSource::source()
{
    if (m_triedSource)
        return m_source;
    // The flag is set before anything is created, so a failed lookup is never retried on later
    // starts.
    m_triedSource = true;
    const QString nmea = qEnvironmentVariable(SourceVariable);
    // An unset or empty variable selects the platform default. Otherwise the NMEA plugin reads
    // from the named source.
    if (nmea.isEmpty())
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    else
        m_source = QGeoPositionInfoSource::createSource(
            QStringLiteral("nmea"), { { QStringLiteral("nmea.source"), nmea } }, this);
    if (!m_source) {
        qCInfo(lcPlatform) << "No position service: place alarms stay silent";
        return nullptr;
    }
    connect(m_source, &QGeoPositionInfoSource::positionUpdated, this, [this](const QGeoPositionInfo &info) {
        // Fixes without a valid coordinate are dropped.
        if (info.isValid())
            emit positionChanged({ info.coordinate().latitude(), info.coordinate().longitude() });
    });
    connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [](QGeoPositionInfoSource::Error error) {
        qCInfo(lcPlatform) << "The position service failed:" << error;
    });
    return m_source;
}

void QtPositionSource::start()
{
    if (m_running)
        return;
    // The flag is set even when no service exists, so isRunning() reports the request rather than
    // actual updates.
    m_running = true;
    if (QGeoPositionInfoSource *positions = source())
        positions->startUpdates();
}

void QtPositionSource::stop()
{
    if (!m_running)
        return;
    m_running = false;
    if (m_source)
        m_source->stopUpdates();
}

template<> std::unique_ptr<PositionSource> Platform::createDefault<PositionSource>()
{
    return std::make_unique<QtPositionSource>();
}
