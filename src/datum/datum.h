#pragma once
// WGS 84 latitude and longitude to the S-JTSK plane and back, through one
// named transformation: EPSG:5239 "S-JTSK to WGS 84 (5)" (a seven-parameter
// Helmert transformation, coordinate frame convention, stated accuracy 1 m,
// area of use Czechia) and the Křovák conversion EPSG:5510 of EPSG:5514
// (S-JTSK / Krovak East North).  The operation is looked up by these codes,
// never left to PROJ's choice among its candidates, so a result does not
// shift with the PROJ data installed.
//
// ETRS89 is taken as WGS 84: at the 1 m accuracy of the transformation the
// two are the same, so a point from a GPS receiver, a phone, a web map or an
// ETRS89 source is read alike.
//
// Standard C++ only: PROJ stays behind this header.  Safe to call from
// several threads at once: each thread opens its own PROJ context and
// operation on its first call and keeps them for the rest of its life; a call
// after that does the transformation only.

#include <span>
#include <string>

namespace kladomer::datum {

/// WGS 84 latitude and longitude in decimal degrees, east and north positive.
struct Wgs84Point { double latitude = 0; double longitude = 0; };

/// S-JTSK plane point in metres: Y grows westward, X southward (EPSG:5514
/// E = -Y, N = -X).
struct PlanePoint { double y = 0; double x = 0; };

/// Result of WGS 84 -> S-JTSK.  When `ok` is false, `point` is not defined
/// and `error` says why in Czech (PROJ's database missing, a point PROJ
/// cannot transform, a latitude beyond 90°).
struct ToPlane  { bool ok = false; PlanePoint point; bool withinAreaOfUse = false; std::string error; };

/// Result of S-JTSK -> WGS 84, in the manner of ToPlane.
struct ToWgs84  { bool ok = false; Wgs84Point point; bool withinAreaOfUse = false; std::string error; };

/// WGS 84 -> S-JTSK through EPSG:5239 and the EPSG:5514 Krovak conversion;
/// the plane point rounded to 0.1 mm.  `withinAreaOfUse` tells whether the
/// WGS 84 point lies in the bounding box of the transformation's area of use
/// (Czechia: 48.58° to 51.06° N, 12.09° to 18.86° E); outside it the point
/// is still transformed, but is only approximate.
ToPlane Wgs84ToSjtsk(Wgs84Point);

/// S-JTSK Y, X -> WGS 84 through the same pinned operation, inverse.
/// Not rounded.  `withinAreaOfUse` as for Wgs84ToSjtsk, of the WGS 84 result.
ToWgs84 SjtskToWgs84(PlanePoint);

/// A geographic point on another datum: latitude and longitude in decimal
/// degrees, north and east of Greenwich positive (Greenwich as EPSG counts
/// it, 17° 40′ east of Ferro).
struct ToGeographic { bool ok = false; double latitude = 0; double longitude = 0; std::string error; };

/// WGS 84 -> S-JTSK latitude and longitude on the Bessel ellipsoid
/// (EPSG:4156) through EPSG:5239 alone, for a point anywhere on the globe.
ToGeographic Wgs84ToBessel(Wgs84Point);

/// S-JTSK latitude and longitude (EPSG:4156, Greenwich as EPSG counts it)
/// -> WGS 84 by EPSG:5239 -> Pulkovo 1942(83) (EPSG:4178) by EPSG:15998
/// "Pulkovo 1942(83) to WGS 84 (5)", the operation of Czechia, inverse.
/// Refused, never replaced, when the database lacks either operation.
ToGeographic BesselToPulkovo(double latitude, double longitude);

/// S-JTSK latitude and longitude (EPSG:4156, Greenwich as EPSG counts it)
/// -> WGS 84 by EPSG:5239 alone, for a point anywhere on the globe;
/// `withinAreaOfUse` as for SjtskToWgs84.
ToWgs84 BesselPointToWgs84(double latitude, double longitude);

/// Pulkovo 1942(83) latitude and longitude -> WGS 84 by EPSG:15998.
ToGeographic PulkovoToWgs84(double latitude, double longitude);

/// The datum and stated accuracy of BesselToPulkovo for the report line.
inline constexpr const char* PulkovoLabel =
    "transformace EPSG:5239 a EPSG:15998, přesnost 1 m a 5 m";

/// S-JTSK Y, X -> WGS 84 for many points in one call, as SjtskToWgs84 does
/// each: `out` takes one point per point of `points`.  False (and `out`
/// undefined) when any point fails or PROJ's database is missing.
bool SjtskToWgs84(std::span<const PlanePoint> points, std::span<Wgs84Point> out);

/// The transformation's own description for the report line.
inline constexpr const char* TransformationLabel = "transformace EPSG:5239, přesnost 1 m";

/// The PROJ pipeline of the pinned operation (WGS 84 latitude, longitude in
/// degrees to EPSG:5514 E, N in metres) as this thread's PROJ instantiates
/// it, or an empty text when PROJ's database is not available.
std::string PinnedPipeline();

/// Releases the calling thread's PROJ context and operations now; a later
/// call on the thread makes them again.  Without it they are released when
/// the thread ends (the batch's workers never end while the program runs,
/// and keep theirs for the next batch).
void ReleaseThreadSession();

/// Whether the calling thread holds a PROJ context (made by its first
/// conversion, gone after ReleaseThreadSession).
bool ThreadHasSession();

} // namespace kladomer::datum
