/*
 * Converts between points of the picture and places on the globe, and tells land, sea and ice
 * apart. PlaceAt and PointOf apply the same tilt in opposite directions, so a change to one needs
 * the matching change in the other.
 */
#include "GlobeGeometry.h"

#include <algorithm>
#include <cmath>

namespace globe {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kTiltDegrees = 20;
} // namespace

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

bool InBlob(const Blob& blob, double lonDeg, double latDeg)
{
    // Takes the shorter way round, since PlaceAt's longitudes are not wrapped: -190 against a blob
    // at 140 differs by -330, which becomes 30.
    const double dLon = std::remainder(lonDeg - blob.lon, 360.0);
    const double dx = dLon / blob.lonRadius;
    const double dy = (latDeg - blob.lat) / blob.latRadius;
    // A wavy edge so the coasts do not look like ellipses.
    const double wobble = 0.18 * std::sin(Radians(lonDeg) * 7) * std::cos(Radians(latDeg) * 5);
    return dx * dx + dy * dy < 1.0 + wobble;
}

bool IsIce(double latDeg)
{
    return latDeg < kIceLatitude;
}

bool IsLand(double lonDeg, double latDeg)
{
    for (const Blob& blob : kLand)
        if (InBlob(blob, lonDeg, latDeg))
            return true;
    return IsIce(latDeg);
}

Place PlaceAt(double x, double y, double turn)
{
    // Rounding at the disc's edge could make the root's argument slightly negative.
    const double z = std::sqrt(std::max(0.0, 1.0 - x * x - y * y));
    const double tilt = Radians(kTiltDegrees);
    const double y2 = y * std::cos(tilt) - z * std::sin(tilt);
    const double z2 = y * std::sin(tilt) + z * std::cos(tilt);
    // Picture y runs downwards, hence the minus. The disc's centre gives y2 = -sin 20, so latitude
    // 20 north.
    const double lat = -std::asin(std::clamp(y2, -1.0, 1.0)) * 180.0 / kPi;
    const double lon = std::atan2(x, z2) * 180.0 / kPi - turn;
    return {lon, lat};
}

PicturePoint PointOf(Place place, double turn)
{
    const double lat = Radians(place.lat);
    const double lon = Radians(place.lon + turn);
    const double x = std::cos(lat) * std::sin(lon);
    const double y2 = -std::sin(lat);
    const double z2 = std::cos(lat) * std::cos(lon);
    const double tilt = Radians(kTiltDegrees);
    return {x, y2 * std::cos(tilt) + z2 * std::sin(tilt),
            -y2 * std::sin(tilt) + z2 * std::cos(tilt)};
}

} // namespace globe
