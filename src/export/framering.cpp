/*
 * Turns the frame of a sheet into a closed ring of WGS 84 points, with enough vertices for
 * straight pieces to follow its edges. A frame becomes an outline function of a parameter from 0
 * to 4: whole numbers are the corners, fractions the places between them in the frame's own
 * system. Ring walks the four edges of that function, and Densify halves an edge wherever its
 * middle strays too far. The outline converts a place to WGS 84 when asked, and one place without
 * a position gives up the whole ring.
 */
#include "export/framering.h"

#include <cmath>
#include <functional>
#include <numbers>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"

namespace kladomer::sheetexport {
namespace {

constexpr double kEarthRadius = 6371008.8; // mean radius, metres
constexpr double kDegree = std::numbers::pi / 180;
constexpr int kMaxDepth = 16;               // at most 65 536 pieces an edge

using EdgePoint = std::function<std::optional<datum::Wgs84Point>(double)>;

// Appends the points of the edge after its start f(t0) = a, up to and with
// its end f(t1) = b.
bool Densify(const EdgePoint& f, double t0, datum::Wgs84Point a, double t1, datum::Wgs84Point b,
             double tolerance, int depth, std::vector<datum::Wgs84Point>& ring)
{
    // At the depth limit a piece is accepted unmeasured, so the recursion ends even for a
    // tolerance of zero.
    if (depth < kMaxDepth) {
        const double tm = (t0 + t1) / 2;
        const auto m = f(tm);
        if (!m)
            return false;
        if (DistanceFromChord(*m, a, b) > tolerance) {
            // The halves go in outline order: the first call ends by appending the middle, and the
            // second appends only what follows it, so the middle is stored once.
            return Densify(f, t0, a, tm, *m, tolerance, depth + 1, ring)
                   && Densify(f, tm, *m, t1, b, tolerance, depth + 1, ring);
        }
    }
    ring.push_back(b);
    return true;
}

// The ring through the four corners, each edge densified; corners are given
// as a function of the parameter 0 … 4 along the outline.
std::optional<std::vector<datum::Wgs84Point>> Ring(const EdgePoint& outline, double tolerance)
{
    std::vector<datum::Wgs84Point> ring;
    auto start = outline(0);
    if (!start)
        return std::nullopt;
    ring.push_back(*start);
    datum::Wgs84Point a = *start;
    for (int edge = 0; edge < 4; ++edge) {
        // The last edge ends on the point already computed for the start.
        const auto b = edge == 3 ? start : outline(edge + 1);
        if (!b || !Densify(outline, edge, a, edge + 1, *b, tolerance, 0, ring))
            return std::nullopt;
        a = *b;
    }
    ring.back() = ring.front(); // closed exactly
    // Counter-clockwise in longitude/latitude: positive signed area.
    double area = 0;
    // The sum is twice the area: the unit square (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0 =
    // 2, and the reverse order gives -2.
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        area += ring[i].longitude * ring[i + 1].latitude - ring[i + 1].longitude * ring[i].latitude;
    // Written as a negation so that NaN is refused along with a clockwise ring.
    if (!(area > 0))
        return std::nullopt;
    return ring;
}

// The point at parameter t of the outline of a rectangle whose corners,
// counter-clockwise from the south-west, are c[0] … c[3].
template <typename Corner>
Corner OnOutline(const Corner (&c)[4], double t, Corner (*lerp)(Corner, Corner, double))
{
    // For t = 3.5 the edge is 3 and the place is halfway from c[3] back to c[0]; the limit of 3
    // keeps t = 4 on that edge, at its end.
    const int edge = std::min(static_cast<int>(std::floor(t)), 3);
    return lerp(c[edge], c[(edge + 1) % 4], t - edge);
}

} // namespace

std::optional<datum::Wgs84Point> PlaneToWgs84(double y, double x)
{
    const datum::ToWgs84 result = datum::SjtskToWgs84({y, x});
    if (!result.ok)
        return std::nullopt;
    return result.point;
}

std::optional<datum::Wgs84Point> BesselToWgs84(double latitude, double longitudeFerro)
{
    const SjtskCoordinates plane = GeographicToSjtsk(latitude, longitudeFerro);
    if (!std::isfinite(plane.y) || !std::isfinite(plane.x))
        return std::nullopt;
    const GeographicCoordinates back = SjtskToGeographic(plane.y, plane.x);
    // A NaN from the way back makes both comparisons false, so it counts as a failed round trip.
    if (!(std::fabs(back.latitude - latitude) <= 1e-8 && std::fabs(back.longitude - longitudeFerro) <= 1e-8))
        return std::nullopt;
    return PlaneToWgs84(plane.y, plane.x);
}

double DistanceFromChord(datum::Wgs84Point p, datum::Wgs84Point a, datum::Wgs84Point b)
{
    // Local east and north metres around a.
    const double k = std::cos(a.latitude * kDegree) * kEarthRadius * kDegree;
    // About 111 195 m to a degree of latitude; at 50° N a degree of longitude is about 71 475 m.
    const double n = kEarthRadius * kDegree;
    const double bx = (b.longitude - a.longitude) * k, by = (b.latitude - a.latitude) * n;
    const double px = (p.longitude - a.longitude) * k, py = (p.latitude - a.latitude) * n;
    const double length = std::hypot(bx, by);
    // With both ends at one place there is no line, and the division below would be by zero.
    if (length == 0)
        return std::hypot(px, py);
    return std::fabs(bx * py - by * px) / length;
}

std::optional<std::vector<datum::Wgs84Point>> FrameRing(const PlaneFrame& frame, double tolerance)
{
    // Y grows westward and X southward: the south-western corner is the one
    // of the highest Y and X.
    struct P {
        double y, x;
    };
    const P corners[4] = {{frame.yMax, frame.xMax}, {frame.yMin, frame.xMax},
                          {frame.yMin, frame.xMin}, {frame.yMax, frame.xMin}};
    // The plus turns the lambda into a function pointer, without which OnOutline could not deduce
    // its Corner type.
    auto lerp = +[](P a, P b, double s) { return P{a.y + (b.y - a.y) * s, a.x + (b.x - a.x) * s}; };
    return Ring([&](double t) {
        // Whole parameters take the corner itself, free of interpolation rounding, and 4 wraps
        // round to corner 0.
        const P p = t == std::floor(t) ? corners[static_cast<int>(t) % 4] : OnOutline(corners, t, lerp);
        return PlaneToWgs84(p.y, p.x);
    }, tolerance);
}

std::optional<std::vector<datum::Wgs84Point>> FrameRing(const GeographicFrame& frame, double tolerance)
{
    struct P {
        double lat, lon;
    };
    const P corners[4] = {{frame.south, frame.west}, {frame.south, frame.east},
                          {frame.north, frame.east}, {frame.north, frame.west}};
    auto lerp = +[](P a, P b, double s) { return P{a.lat + (b.lat - a.lat) * s, a.lon + (b.lon - a.lon) * s}; };
    return Ring([&](double t) {
        const P p = t == std::floor(t) ? corners[static_cast<int>(t) % 4] : OnOutline(corners, t, lerp);
        // The frame counts longitude from Greenwich, the projection from Ferro.
        return BesselToWgs84(p.lat, GreenwichToFerro(p.lon));
    }, tolerance);
}

std::optional<std::vector<datum::Wgs84Point>> PulkovoFrameRing(const GeographicFrame& frame, double tolerance)
{
    struct P {
        double lat, lon;
    };
    const P corners[4] = {{frame.south, frame.west}, {frame.south, frame.east},
                          {frame.north, frame.east}, {frame.north, frame.west}};
    auto lerp = +[](P a, P b, double s) { return P{a.lat + (b.lat - a.lat) * s, a.lon + (b.lon - a.lon) * s}; };
    // The return type is spelled out because the two returns have different types.
    return Ring([&](double t) -> std::optional<datum::Wgs84Point> {
        const P p = t == std::floor(t) ? corners[static_cast<int>(t) % 4] : OnOutline(corners, t, lerp);
        const datum::ToGeographic w = datum::PulkovoToWgs84(p.lat, p.lon);
        if (!w.ok)
            return std::nullopt;
        return datum::Wgs84Point{w.latitude, w.longitude};
    }, tolerance);
}

} // namespace kladomer::sheetexport
