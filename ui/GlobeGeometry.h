#pragma once
// The globe of the About box as plain geometry: its land masses and the
// mapping between a point of the picture and a place on the globe. The
// About box's frames and the program's icon are both drawn from it.
//
// The picture is the unit disc, x to the right and y downwards; the globe's
// axis leans 20 degrees towards the viewer, and "turn" (degrees) turns the
// globe eastwards.

namespace globe {

struct Blob {
    double lon, lat, lonRadius, latRadius; // degrees
};

// Rough land masses: the Americas, Europe and Africa, Asia, Australia.
inline constexpr Blob kLand[] = {
    {-100, 45, 32, 20}, {-75, 15, 12, 12},  {-60, -15, 18, 25}, {-68, -42, 7, 14},
    {15, 50, 20, 10},   {20, 5, 22, 28},    {45, 25, 14, 10},   {90, 45, 45, 18},
    {105, 15, 14, 12},  {135, -25, 18, 11}, {-40, 72, 14, 8},   {140, 38, 5, 9},
};

// South of this latitude lies the ice.
inline constexpr double kIceLatitude = -68;

// The light comes from the upper left, towards the viewer.
inline constexpr double kLightX = -0.45, kLightY = -0.55, kLightZ = 0.70;

// Colours (0..255).
struct Colour {
    double r, g, b;
};
inline constexpr Colour kSea{35, 95, 195};
inline constexpr Colour kLandColour{70, 150, 60};
inline constexpr Colour kIce{235, 240, 245};

double Radians(double degrees);

bool InBlob(const Blob& blob, double lonDeg, double latDeg);
bool IsLand(double lonDeg, double latDeg); // any blob, or the ice
bool IsIce(double latDeg);

struct Place {
    double lon, lat; // degrees
};
struct PicturePoint {
    double x, y, z; // z > 0: on the side facing the viewer
};

// The place seen at a point inside the unit disc.
Place PlaceAt(double x, double y, double turn);
// Where a place appears; the inverse of PlaceAt for z > 0.
PicturePoint PointOf(Place place, double turn);

} // namespace globe
