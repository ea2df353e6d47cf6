#include "GlobeFrames.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kSamples = 3; // per pixel and axis, for smooth edges and coasts

struct Blob {
    double lon, lat, lonRadius, latRadius; // degrees
};

// Rough land masses: the Americas, Europe and Africa, Asia, Australia.
constexpr Blob kLand[] = {
    {-100, 45, 32, 20}, {-75, 15, 12, 12},  {-60, -15, 18, 25}, {-68, -42, 7, 14},
    {15, 50, 20, 10},   {20, 5, 22, 28},    {45, 25, 14, 10},   {90, 45, 45, 18},
    {105, 15, 14, 12},  {135, -25, 18, 11}, {-40, 72, 14, 8},   {140, 38, 5, 9},
};

double Radians(double degrees)
{
    return degrees * kPi / 180.0;
}

bool IsLand(double lonDeg, double latDeg)
{
    for (const Blob& blob : kLand) {
        double dLon = std::remainder(lonDeg - blob.lon, 360.0);
        const double dx = dLon / blob.lonRadius;
        const double dy = (latDeg - blob.lat) / blob.latRadius;
        // A wavy edge so the coasts do not look like ellipses.
        const double wobble = 0.18 * std::sin(Radians(lonDeg) * 7) * std::cos(Radians(latDeg) * 5);
        if (dx * dx + dy * dy < 1.0 + wobble)
            return true;
    }
    return latDeg < -68; // the southern ice
}

struct Rgb {
    double r, g, b, a;
};

// The colour seen at a point of the unit disc (x right, y down), or none.
Rgb Sample(double x, double y, double turn)
{
    const double rr = x * x + y * y;
    if (rr > 1.0)
        return {0, 0, 0, 0};
    const double z = std::sqrt(1.0 - rr);
    // Tilt the axis towards the viewer a little.
    const double tilt = Radians(20);
    const double y2 = y * std::cos(tilt) - z * std::sin(tilt);
    const double z2 = y * std::sin(tilt) + z * std::cos(tilt);
    const double lat = -std::asin(std::clamp(y2, -1.0, 1.0)) * 180.0 / kPi;
    const double lon = std::atan2(x, z2) * 180.0 / kPi - turn;

    Rgb base = IsLand(lon, lat) ? (lat < -68 ? Rgb{235, 240, 245, 1} : Rgb{70, 150, 60, 1})
                                : Rgb{35, 95, 195, 1};
    // Light from the upper left.
    const double lx = -0.45, ly = -0.55, lz = 0.70;
    const double light = std::max(0.0, x * lx + y * ly + z * lz);
    const double shade = 0.35 + 0.75 * light;
    const double gloss = std::pow(light, 24) * 120;
    return {std::min(255.0, base.r * shade + gloss), std::min(255.0, base.g * shade + gloss),
            std::min(255.0, base.b * shade + gloss), 1};
}

} // namespace

QImage DrawGlobeFrame(int index, int count, int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const double radius = size / 2.0 - 2.0;
    const double centre = size / 2.0;
    const double turn = 360.0 * index / std::max(count, 1);
    for (int py = 0; py < size; ++py) {
        for (int px = 0; px < size; ++px) {
            Rgb sum{0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const double x = (px + (sx + 0.5) / kSamples - centre) / radius;
                    const double y = (py + (sy + 0.5) / kSamples - centre) / radius;
                    const Rgb s = Sample(x, y, turn);
                    sum = {sum.r + s.r * s.a, sum.g + s.g * s.a, sum.b + s.b * s.a, sum.a + s.a};
                }
            }
            const double n = kSamples * kSamples;
            if (sum.a > 0)
                image.setPixel(
                    px, py,
                    qRgba(int(sum.r / n), int(sum.g / n), int(sum.b / n), int(255 * sum.a / n)));
        }
    }
    // A thin dark rim.
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(10, 40, 90, 200), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(centre, centre), radius, radius);
    return image;
}
