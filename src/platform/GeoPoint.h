#pragma once

// A point on the earth, in degrees.
struct GeoPoint
{
    double latitude = 0;
    double longitude = 0;

    bool operator==(const GeoPoint &) const = default;

    // The great-circle distance to the other point, in metres.
    double distanceTo(const GeoPoint &other) const;
};
