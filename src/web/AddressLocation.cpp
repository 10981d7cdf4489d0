/*
 * Gives the radius of a place's circle from its corners.
 */
#include "AddressLocation.h"

double AddressLocation::radius() const
{
    if (southWestCorner == northEastCorner)
        return DefaultRadius;
    return southWestCorner.distanceTo(northEastCorner) / 2;
}
