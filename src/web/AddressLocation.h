#pragma once

#include "platform/GeoPoint.h"

#include <QString>

// One place a geocoding service found for an address: its address as the
// service writes it, its point and the corners of its area. All three points
// start at latitude 0, longitude 0.
struct AddressLocation
{
    QString address;
    GeoPoint coordinate;
    GeoPoint southWestCorner;
    GeoPoint northEastCorner;

    bool operator==(const AddressLocation &) const = default;

    // The radius of a circle about the place's area, in metres: half the distance between its corners,
    // or DefaultRadius for a place that gives no area.
    double radius() const;

    static constexpr double DefaultRadius = 100;
};
