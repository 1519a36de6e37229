#pragma once
// The frames of sheets as closed rings in the coordinate system of a GIS
// layer: WGS 84 longitude and latitude, or EPSG:5514 easting and northing.
//
// In EPSG:5514 a sheet of the S-JTSK axes (the large-scale maps, ZTL, TL,
// ML) is a rectangle of the plane: exactly its four corners (E = -Y,
// N = -X).  A frame is straight in its own system (a plane sheet in the
// S-JTSK plane, an IMW sheet along a parallel and a meridian of the Bessel
// ellipsoid), and a layer joins its vertices by straight lines, where
// neither kind of edge is straight; so everywhere else the frame's edges
// are densified: an edge is cut until the middle of every piece lies within
// the tolerance of the straight line between its ends, in metres on the
// ground (WGS 84, DistanceFromChord) or in the plane (EPSG:5514).  The
// bound this gives on the whole edge is measured in the tests by sampling
// each piece densely.  A vertex reaches WGS 84 through the program's own
// inverse projection and the datum shift of the pinned transformation,
// taken through PROJ at the nodes of a 5 km grid of the plane and
// interpolated between them: within a millimetre of PROJ's own result for
// the vertex (PlaneToWgs84, BesselToWgs84 of framering.h).
//
// Neighbouring points share their larger sheets, so the rings of the frames
// met lately are kept per thread and handed out again.

#include <memory>
#include <optional>
#include <vector>

#include "export/framering.h"
#include "report/records.h"

namespace kladomer::sheetexport {

enum class RingCrs {
    Wgs84,   ///< EPSG:4326: x longitude, y latitude, degrees
    Epsg5514 ///< S-JTSK / Krovak East North: x = -Y, y = -X, metres
};

struct RingVertex {
    double x = 0, y = 0;
    friend bool operator==(const RingVertex&, const RingVertex&) = default;
};
using Ring = std::vector<RingVertex>;

/// The closed ring of a frame (first vertex repeated at the end),
/// counter-clockwise, from the south-western corner; none where a vertex
/// has no position in `crs` (beyond the band of the Křovák projection).
std::optional<Ring> MakeRing(const PlaneFrame& frame, RingCrs crs, double tolerance = FrameTolerance);
std::optional<Ring> MakeRing(const GeographicFrame& frame, RingCrs crs, double tolerance = FrameTolerance);
/// The ring of a frame of Pulkovo 1942(83) latitudes and longitudes
/// (EPSG:15998 to WGS 84, the pinned operation on to the plane), densified
/// in `crs` as the others are.
std::optional<Ring> MakePulkovoRing(const GeographicFrame& frame, RingCrs crs, double tolerance = FrameTolerance);

/// How far at most, in metres on the ground, the middle of a straight edge
/// of the S-JTSK plane `length` metres long (on the ground) strays from the
/// chord between the WGS 84 positions of its ends, for an edge at latitudes
/// of at most `latitude` degrees heading at an azimuth of sine
/// `sinAzimuth`, within the territory and some 100 km around it.  A plane
/// frame there whose edges keep within the tolerance by this bound, whole
/// or in halves, is made without the densifier's tests.
double PlaneEdgeBend(double latitude, double sinAzimuth, double length);

/// The WGS 84 ring of a frame of Bessel latitudes and longitudes beyond the
/// band of the Křovák projection (a sheet far from the territory, or the
/// southern twin of one), through the same datum shift (EPSG:5239) applied
/// to the latitude and longitude directly.  The shift is that of the
/// territory, used far from it: the position is approximate.
std::optional<Ring> MakeDistantRing(const GeographicFrame& frame, double tolerance = FrameTolerance);
/// A Bessel point (longitude east of Ferro) in WGS 84 the same way, for a
/// point far from the territory; none when PROJ fails.
std::optional<datum::Wgs84Point> DistantBesselToWgs84(double latitude, double longitudeFerro);

/// The ring of the sheet's frame in `crs` through this thread's cache of
/// recent frames; null for a sheet without a frame or a frame without ring.
/// The rings made from their corners alone are made anew each time and not
/// kept; `kept`, when given, says whether this one is.
std::shared_ptr<const Ring> SheetRing(const SheetRecord& sheet, RingCrs crs, bool* kept = nullptr);

/// Whether SheetRing makes the ring of the sheet's frame in `crs` anew each
/// time rather than keep it: a small frame, made from its corners (or a
/// plane frame in EPSG:5514, which is its corners).  Its far twin
/// (DistantSheetRing) is not kept either.
bool RingMadeAnew(const SheetRecord& sheet, RingCrs crs);

/// MakeDistantRing of the sheet's Bessel frame through the same cache, as
/// SheetRing; null for a sheet without a Bessel frame.
std::shared_ptr<const Ring> DistantSheetRing(const SheetRecord& sheet, bool* kept = nullptr);

/// Whether the sheet is an IMW frame on Pulkovo 1942(83) far from the
/// territory: one with no place in EPSG:5514.  Its WGS 84 ring goes through
/// EPSG:15998, the shift of the territory used far from it, and is as
/// approximate as a ring of MakeDistantRing.
bool PulkovoFrameAbroad(const SheetRecord& sheet);

} // namespace kladomer::sheetexport
