#pragma once
// Sheet frames as rings of WGS 84 points, for map layers in GIS programs.
//
// A frame is straight in its own system: a sheet of the S-JTSK series has
// straight edges in the S-JTSK plane, an IMW sheet edges along a parallel
// and a meridian of the Bessel ellipsoid.  A layer joins its vertices by
// straight lines in WGS 84 longitude and latitude, where neither kind of edge
// is straight, so each edge is densified: an edge is halved, and its halves
// again, until the middle of every piece lies within `tolerance` metres of
// the straight line between its ends (as seen in WGS 84, measured in metres
// on the ground).  The bound this gives on the whole edge is measured in the
// tests by sampling each piece densely.
//
// The plane goes to WGS 84 through the pinned transformation of the datum
// module; a Bessel latitude and longitude first goes to the plane through
// the program's own Křovák projection, so the frame lands exactly where the
// report's sheets lie.  That projection holds to a millimetre in a band
// around the territory (about 44° to 55° N, 5° W to 25° E); beyond it its
// round trip fails, and there a point or a frame has no WGS 84 position.

#include <optional>
#include <vector>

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

/// The closed outer ring of a frame (first vertex repeated at the end),
/// counter-clockwise in longitude/latitude, starting at the south-western
/// corner; none when a vertex has no WGS 84 position.
std::optional<std::vector<datum::Wgs84Point>> FrameRing(const PlaneFrame& frame,
                                                        double tolerance = FrameTolerance);
std::optional<std::vector<datum::Wgs84Point>> FrameRing(const GeographicFrame& frame,
                                                        double tolerance = FrameTolerance);
/// The ring of a frame of Pulkovo 1942(83) latitudes and longitudes, through
/// EPSG:15998.
std::optional<std::vector<datum::Wgs84Point>> PulkovoFrameRing(const GeographicFrame& frame,
                                                               double tolerance = FrameTolerance);

/// Distance in metres from `p` to the straight line through `a` and `b` in
/// longitude/latitude, measured on a sphere of the mean Earth radius around
/// `a` (good to well under 1 % over a sheet).
double DistanceFromChord(datum::Wgs84Point p, datum::Wgs84Point a, datum::Wgs84Point b);

} // namespace kladomer::sheetexport
