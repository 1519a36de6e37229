#pragma once
// The positions of sheet frames in WGS 84, for map layers in GIS programs:
// a point of the S-JTSK plane or of the Bessel ellipsoid in WGS 84, and the
// distance on the ground from a point to a chord between two, by which the
// rings of frames are densified (sheetrings.h makes the rings).
//
// The plane goes to WGS 84 through the pinned transformation of the datum
// module; a Bessel latitude and longitude first goes to the plane through
// the program's own Křovák projection, so the frame lands exactly where the
// report's sheets lie.  That projection holds to a millimetre in a band
// around the territory (about 44° to 55° N, 5° W to 25° E); beyond it its
// round trip fails, and there a point or a frame has no WGS 84 position.

#include <optional>

#include "datum/datum.h"
#include "report/records.h"

namespace kladomer::sheetexport {

/// The default tolerance of the densification, metres.
inline constexpr double FrameTolerance = 0.05;

/// A Bessel latitude and longitude east of Ferro (decimal degrees) in WGS 84,
/// through the S-JTSK plane; none where the projection does not return to
/// the point within 1e-8° (about 1 mm) or the transformation fails.
std::optional<datum::Wgs84Point> BesselToWgs84(double latitude, double longitudeFerro);

/// The plane point in WGS 84; none when the transformation fails.
std::optional<datum::Wgs84Point> PlaneToWgs84(double y, double x);

/// Distance in metres from `p` to the straight line through `a` and `b` in
/// longitude/latitude, measured on a sphere of the mean Earth radius around
/// `a` (good to well under 1 % over a sheet).
double DistanceFromChord(datum::Wgs84Point p, datum::Wgs84Point a, datum::Wgs84Point b);

} // namespace kladomer::sheetexport
