// Writes the program's icon as SVG: the first frame of the About box's
// globe, from the same land masses, tilt and light, as vector shapes.
//   quorvane-globe-icon FILE.svg

#include "GlobeGeometry.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kCentre = 32; // the picture is 64 x 64 units
constexpr double kRadius = 30;
constexpr int kEdgePoints = 180; // per coast

struct Point {
    double x, y;
};

// Where a place is drawn; a place on the far side is drawn on the rim, so a
// land mass that reaches round the globe ends at the rim's clip.
bool Project(globe::Place place, Point& out)
{
    const globe::PicturePoint p = globe::PointOf(place, 0);
    double x = p.x, y = p.y;
    if (p.z < 0) {
        const double length = std::hypot(x, y);
        if (length > 0) {
            x /= length;
            y /= length;
        }
    }
    out = {kCentre + kRadius * x, kCentre + kRadius * y};
    return p.z >= 0;
}

// The coast of a blob: along each ray from its middle, the last distance
// that is still inside it (the wavy edge makes it not quite an ellipse).
globe::Place CoastPoint(const globe::Blob& blob, double angle)
{
    const auto at = [&](double r) {
        return globe::Place{blob.lon + r * std::cos(angle) * blob.lonRadius,
                            blob.lat + r * std::sin(angle) * blob.latRadius};
    };
    double inside = 0, outside = 1.5;
    for (int i = 0; i < 40; ++i) {
        const double middle = (inside + outside) / 2;
        const globe::Place place = at(middle);
        (globe::InBlob(blob, place.lon, place.lat) ? inside : outside) = middle;
    }
    return at(inside);
}

std::string PathOf(const std::vector<Point>& points)
{
    std::ostringstream path;
    path.setf(std::ios::fixed);
    path.precision(2);
    for (size_t i = 0; i < points.size(); ++i)
        path << (i == 0 ? "M" : "L") << points[i].x << ' ' << points[i].y << ' ';
    path << 'Z';
    return path.str();
}

// One closed outline per land mass that shows at least partly.
std::string LandPath()
{
    std::string path;
    for (const globe::Blob& blob : globe::kLand) {
        std::vector<Point> points(kEdgePoints);
        bool seen = false;
        for (int i = 0; i < kEdgePoints; ++i)
            seen |=
                Project(CoastPoint(blob, 2 * 3.14159265358979323846 * i / kEdgePoints), points[i]);
        if (seen)
            path += PathOf(points) + ' ';
    }
    return path;
}

std::string IcePath()
{
    std::vector<Point> points(kEdgePoints);
    for (int i = 0; i < kEdgePoints; ++i)
        Project({360.0 * i / kEdgePoints, globe::kIceLatitude}, points[i]);
    return PathOf(points);
}

std::string Hex(globe::Colour colour)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", int(colour.r), int(colour.g), int(colour.b));
    return text;
}

std::string Svg()
{
    const double lightX = kCentre + kRadius * globe::kLightX;
    const double lightY = kCentre + kRadius * globe::kLightY;
    std::ostringstream svg;
    svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"64\" height=\"64\""
           " viewBox=\"0 0 64 64\">\n"
        << "  <title>Quorvane</title>\n"
        << "  <defs>\n"
        << "    <clipPath id=\"disc\"><circle cx=\"32\" cy=\"32\" r=\"30\"/></clipPath>\n"
        << "    <radialGradient id=\"shade\" gradientUnits=\"userSpaceOnUse\" cx=\"32\""
           " cy=\"32\" r=\"30\" fx=\""
        << lightX << "\" fy=\"" << lightY << "\">\n"
        << "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.25\"/>\n"
        << "      <stop offset=\"0.5\" stop-color=\"#000000\" stop-opacity=\"0.05\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"#000000\" stop-opacity=\"0.6\"/>\n"
        << "    </radialGradient>\n"
        << "    <radialGradient id=\"gloss\" gradientUnits=\"userSpaceOnUse\" cx=\"" << lightX
        << "\" cy=\"" << lightY << "\" r=\"9\">\n"
        << "      <stop offset=\"0\" stop-color=\"#ffffff\" stop-opacity=\"0.55\"/>\n"
        << "      <stop offset=\"1\" stop-color=\"#ffffff\" stop-opacity=\"0\"/>\n"
        << "    </radialGradient>\n"
        << "  </defs>\n"
        << "  <g clip-path=\"url(#disc)\">\n"
        << "    <circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"" << Hex(globe::kSea) << "\"/>\n"
        << "    <path fill=\"" << Hex(globe::kLandColour) << "\" d=\"" << LandPath() << "\"/>\n"
        << "    <path fill=\"" << Hex(globe::kIce) << "\" d=\"" << IcePath() << "\"/>\n"
        << "    <circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"url(#shade)\"/>\n"
        << "    <circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"url(#gloss)\"/>\n"
        << "  </g>\n"
        << "  <circle cx=\"32\" cy=\"32\" r=\"30\" fill=\"none\" stroke=\"#0a285a\""
           " stroke-opacity=\"0.8\" stroke-width=\"1\"/>\n"
        << "</svg>\n";
    return svg.str();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: quorvane-globe-icon FILE.svg\n", stderr);
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary);
    out << Svg();
    out.close();
    if (!out) {
        std::fprintf(stderr, "quorvane-globe-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
