/*
 * Takes Bessel points through the S-JTSK plane, so both conversions end in the same datum
 * transformation and give nothing when a step fails. The chord distance then works on WGS 84
 * points flattened to metres around one end.
 */
#include "export/framering.h"

#include <cmath>
#include <numbers>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"

namespace kladomer::sheetexport {
namespace {

constexpr double EarthRadius = 6371008.8; // mean radius, metres
constexpr double Degree = std::numbers::pi / 180;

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
    // Written as a negated "within" test so that a NaN from the inverse projection is refused too;
    // "greater than" would let it pass.
    if (!(std::fabs(back.latitude - latitude) <= 1e-8 && std::fabs(back.longitude - longitudeFerro) <= 1e-8))
        return std::nullopt;
    return PlaneToWgs84(plane.y, plane.x);
}

double DistanceFromChord(datum::Wgs84Point p, datum::Wgs84Point a, datum::Wgs84Point b)
{
    // Local east and north metres around a.
    const double k = std::cos(a.latitude * Degree) * EarthRadius * Degree;
    const double n = EarthRadius * Degree;
    const double bx = (b.longitude - a.longitude) * k, by = (b.latitude - a.latitude) * n;
    const double px = (p.longitude - a.longitude) * k, py = (p.latitude - a.latitude) * n;
    const double length = std::hypot(bx, by);
    // Coinciding ends define no line and would divide by zero, so the plain distance to a is
    // given.
    if (length == 0)
        return std::hypot(px, py);
    // The cross product over the base is the height above the endless line, not the segment: b at
    // (100, 0) and p at (50, 3) give 300 / 100 = 3 m.
    return std::fabs(bx * py - by * px) / length;
}

} // namespace kladomer::sheetexport
