#pragma once
// The names of the fields of the sheet records, spelled alike in the
// tab-separated text, JSON Lines, GeoJSON and the GIS files.  Each is at
// most 10 characters, so that a Shapefile's table keeps it whole, and says
// the datum of its value: Bessel degrees of S-JTSK, Pulkovo 1942(83)
// degrees, S-JTSK plane metres or WGS 84 degrees.

#include <array>
#include <string_view>

namespace kladomer::sheetexport::field {

inline constexpr std::string_view Line = "line";     ///< input line number
inline constexpr std::string_view Input = "input";   ///< the point as typed
inline constexpr std::string_view Series = "series"; ///< imw, largescale, sjtsk, nomenclature
inline constexpr std::string_view Scale = "scale";   ///< scale denominator
inline constexpr std::string_view Sheet = "sheet";   ///< the designation of the sheet
inline constexpr std::string_view PointId = "pointId"; ///< the name or id of a point read from a file
/// What a sheet of `sheet` is to the sheet named: sheet, neighbour, parent
/// or child, and a neighbour's compass direction (N, NE, … NW).
inline constexpr std::string_view Role = "role";
inline constexpr std::string_view Direction = "direction";
/// A geometry placed far from the territory through the datum shift of the
/// territory (an IMW sheet abroad, a point there typed on Bessel).
inline constexpr std::string_view Approx = "approx";
/// Unique sheets: the input lines whose points fell in the sheet ("1-3,7")
/// and their number.
inline constexpr std::string_view Lines = "lines";
inline constexpr std::string_view Count = "count";

/// The frame of an IMW sheet: Bessel latitudes and longitudes (Greenwich).
inline constexpr std::string_view BesselSouth = "besselLatS";
inline constexpr std::string_view BesselNorth = "besselLatN";
inline constexpr std::string_view BesselWest = "besselLonW";
inline constexpr std::string_view BesselEast = "besselLonE";
/// The frame of an IMW sheet found on Pulkovo 1942(83) (the S-42 datum):
/// its latitudes and longitudes (Greenwich).
inline constexpr std::string_view PulkovoSouth = "s42LatS";
inline constexpr std::string_view PulkovoNorth = "s42LatN";
inline constexpr std::string_view PulkovoWest = "s42LonW";
inline constexpr std::string_view PulkovoEast = "s42LonE";
/// The frame of an S-JTSK sheet: plane Y and X bounds, metres.
inline constexpr std::string_view SjtskYMin = "sjtskYMin";
inline constexpr std::string_view SjtskYMax = "sjtskYMax";
inline constexpr std::string_view SjtskXMin = "sjtskXMin";
inline constexpr std::string_view SjtskXMax = "sjtskXMax";
/// The frame fields of a sheet record in the order every format writes
/// them; a record fills the four of its kind of frame and leaves the others
/// empty.
/// (The Pulkovo fields come last, so the columns of the tab-separated text
/// before them keep their places.)
inline constexpr std::array<std::string_view, 12> Frame = {
    BesselSouth, BesselNorth, BesselWest, BesselEast, SjtskYMin,   SjtskYMax,
    SjtskXMin,   SjtskXMax,   PulkovoSouth, PulkovoNorth, PulkovoWest, PulkovoEast};

/// The point as echoed.
inline constexpr std::string_view Outside = "outside"; ///< outside the territory
inline constexpr std::string_view SjtskY = "sjtskY";
inline constexpr std::string_view SjtskX = "sjtskX";
inline constexpr std::string_view BesselLatitude = "besselLat";
inline constexpr std::string_view BesselLongitude = "besselLon";      ///< east of Greenwich
inline constexpr std::string_view BesselLongitudeFerro = "besselLonF"; ///< east of Ferro
inline constexpr std::string_view Wgs84Latitude = "wgs84Lat";
inline constexpr std::string_view Wgs84Longitude = "wgs84Lon";

/// What a GeoJSON feature is: "sheet" or "point".
inline constexpr std::string_view Kind = "kind";
/// The sheets of the point (JSON Lines).
inline constexpr std::string_view Sheets = "sheets";

} // namespace kladomer::sheetexport::field
