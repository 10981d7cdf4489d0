/*
 * Computes the great-circle distance between two points given in degrees, using the haversine
 * formula.
 */
#include "GeoPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

double GeoPoint::distanceTo(const GeoPoint &other) const
{
    // The haversine formula on a sphere of the earth's mean radius.
    constexpr double EarthRadiusMetres = 6'371'008.8;
    const auto radians = [](double degrees) { return degrees * std::numbers::pi / 180.0; };
    const double dLatitude = radians(other.latitude - latitude);
    const double dLongitude = radians(other.longitude - longitude);
    const double a = std::pow(std::sin(dLatitude / 2), 2)
        + std::cos(radians(latitude)) * std::cos(radians(other.latitude))
            * std::pow(std::sin(dLongitude / 2), 2);
    // For nearly antipodal points, rounding can push sqrt(a) just above 1, which would make asin
    // return NaN; the min keeps its argument in range.
    return 2 * EarthRadiusMetres * std::asin(std::min(1.0, std::sqrt(a)));
}
