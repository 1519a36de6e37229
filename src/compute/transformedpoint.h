#pragma once
// Points given in WGS 84 or EPSG:5514 enter the compute command as the
// S-JTSK plane point they stand for, with a leading report line that names
// what was given and how it was transformed; and the WGS 84 echo of any
// point, transformed back from its Y, X.  The window and the command line
// both write these lines from here.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "datum/datum.h"
#include "geodesy/angles.h"
#include "input/pastedpoint.h"
#include "input/readinput.h"
#include "report/numberformat.h"
#include "report/report.h"

namespace kladomer {

/// The input panel of such a point and the lines that precede its report.
/// A point inside the window of the territory comes as S-JTSK Y, X; one
/// outside it as its latitude and longitude on the Bessel ellipsoid (PROJ's
/// EPSG:5239), so that it gets what a geographic point there gets: its IMW
/// sheets, and the territory message for the S-JTSK series.
struct TransformedInput {
    bool ok = false;
    /// S-JTSK mode; Y and X are texts the input step reads in the locale's
    /// format (for WGS 84 the transformed point to 0.1 mm).
    InputPanel panel;
    std::vector<ReportLine> leadingLines;
    /// The point in WGS 84: as given, or as transformed from EPSG:5514 for a
    /// point outside the territory.
    std::optional<datum::Wgs84Point> wgs84;
    std::string error; ///< when not ok: why, in Czech
};

/// "50,0875000° s. š., 14,4214000° v. d.": WGS 84 to 1e-7°, with the Czech
/// hemisphere abbreviations (the paste reader reads it back).
std::string Wgs84PointText(datum::Wgs84Point point, const RegionalSeparators& separators);

/// A WGS 84 point transformed through the pinned EPSG:5239 operation.  The
/// leading line is blue: "Souřadnice WGS 84: … (transformace EPSG:5239,
/// přesnost 1 m)"; outside the transformation's area of use a red line
/// follows that the position is only approximate there.
TransformedInput PrepareWgs84Input(datum::Wgs84Point point, const RegionalSeparators& separators);

/// An EPSG:5514 easting and northing as typed (locale's format): the plane
/// point Y = -E, X = -N, with no transformation, so that the report is that
/// of S-JTSK Y, X.  The texts are checked first; Y and X are the typed texts
/// with the sign turned, so the input step reads exactly -E, -N.
TransformedInput PrepareEpsg5514Input(std::string_view easting, std::string_view northing,
                                      const RegionalSeparators& separators);

/// A pasted point of either kind (an EPSG:5514 one given to 0.1 mm).
TransformedInput PreparePastedInput(const PastedPoint& point, const RegionalSeparators& separators);

/// The WGS 84 echo of the plane point Y, X: a blue heading, the point in
/// the form of Wgs84PointText, and a red line outside the area of use (or
/// when PROJ is not available, the reason).
void AppendWgs84Echo(double y, double x, ResultsReport& report, const RegionalSeparators& separators);

/// The point's latitude and longitude on the Bessel ellipsoid as PROJ takes
/// them (EPSG:4156): decimal degrees, north and east of Greenwich positive,
/// the longitude carried from the report's Greenwich through Ferro to EPSG's.
struct EpsgBesselPoint {
    double latitude = 0;
    double longitude = 0;
};
EpsgBesselPoint EpsgBesselPointOf(const InputPoint& point);

/// The point in WGS 84: inside the territory through its S-JTSK Y, X, as the
/// WGS 84 echo transforms it; a geographic point outside the territory
/// through its Bessel latitude and longitude (EPSG:5239 either way).
datum::ToWgs84 InputPointToWgs84(const InputPoint& point);

/// How the first leading line of a pasted point begins.
inline constexpr std::string_view PastedWgs84Prefix = "Souřadnice WGS 84: ";
inline constexpr std::string_view PastedEpsg5514Prefix = "Souřadnice EPSG:5514: ";

inline constexpr std::string_view Wgs84EchoHeading =
    "Souřadnice WGS 84 (transformace EPSG:5239, přesnost 1 m)";
inline constexpr std::string_view ApproximateLine =
    "Bod leží mimo oblast platnosti transformace EPSG:5239 (Česko), jeho poloha je jen přibližná";

} // namespace kladomer
