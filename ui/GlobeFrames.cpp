/*
 * Paints one frame of a turning globe point by point. DrawGlobeFrame maps several points of each
 * pixel onto the unit disc; Sample asks the globe geometry which place lies there, picks sea, ice
 * or land and lights it. The rim is stroked last, over the finished disc. Nothing is kept between
 * calls, so frames can be drawn in any order.
 */
#include "GlobeFrames.h"

#include "GlobeGeometry.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kSamples = 3; // per pixel and axis, for smooth edges and coasts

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
    const globe::Place place = globe::PlaceAt(x, y, turn);
    // IsLand also counts the ice, so ice has to be told apart before the land colour is used.
    const globe::Colour colour = !globe::IsLand(place.lon, place.lat) ? globe::kSea
                                 : globe::IsIce(place.lat)            ? globe::kIce
                                                                      : globe::kLandColour;
    const Rgb base{colour.r, colour.g, colour.b, 1};
    const double light =
        std::max(0.0, x * globe::kLightX + y * globe::kLightY + z * globe::kLightZ);
    // A point facing away from the light keeps 0.35 of its colour, so the sea's blue of 195
    // becomes 68.25. Near full light the shade passes 1 and the gloss adds over 100, hence the
    // caps at 255.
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
    // The margin keeps the rim inside the image: size 50 gives radius 23. The size must exceed 4,
    // as the radius is a divisor below.
    const double radius = size / 2.0 - 2.0;
    const double centre = size / 2.0;
    // Frame 9 of 18 is turned by 180 degrees; a frame 18 would equal frame 0, so the sequence
    // loops.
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
