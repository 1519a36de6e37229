#pragma once
// The point an overview map shows, read from the main window's input panel
// each time the map is shown.  Unlike the compute command, the maps make no
// territory check, no range messages and no echo: they take the fields as
// they stand, and an empty field means "no point".

#include <optional>
#include <string>

#include "report/numberformat.h"
#include "input/readinput.h"

namespace kladomer {

/// The point of the Czech map in S-JTSK metres.  Y = X = 0 when the panel
/// holds no point; after a failed conversion, the values read before it
/// (the rest stay 0).
struct CzechMapPoint {
    double y = 0;
    double x = 0;
    /// Message of the failed conversion ("'%s' is not a valid floating point
    /// value"), if one failed; the window shows it in the error dialog.
    std::optional<std::string> conversionError;
};

/// S-JTSK mode: both fields empty → no point; otherwise Y, then X (an empty
/// one fails).  Geographic mode: any of the six fields empty → no point, no
/// message; otherwise latitude and longitude from degrees, minutes, seconds
/// (exactly 0 taken as 0.00000001 before the hemisphere's sign), shifted to
/// Ferro unless counted from Ferro already, projected to S-JTSK.
CzechMapPoint ReadCzechMapPoint(const InputPanel& panel, const RegionalSeparators& separators);

/// Latitude and longitude the world map marks with no point.
inline constexpr double WorldMapNoLatitude = 100;
inline constexpr double WorldMapNoLongitude = 200;

/// The point of the world map: latitude (north positive) and longitude east
/// of Greenwich in degrees.  100 and 200 (off the picture) when the panel
/// holds no point.
struct WorldMapPoint {
    double latitude = WorldMapNoLatitude;
    double longitude = WorldMapNoLongitude;
    std::optional<std::string> conversionError;
};

/// S-JTSK mode: both fields empty → no point; otherwise Y and X (an empty one
/// fails, and then the point stays "no point"), projected to geographic and
/// shifted from Ferro to Greenwich.  Geographic mode: any of the six fields
/// empty → no point, no message; otherwise as for the Czech map, shifted from
/// Ferro to Greenwich when counted from Ferro, and a longitude below −180
/// brought up by 360 (one above 180 stays).  After a failed longitude field
/// the latitude already read is kept.
WorldMapPoint ReadWorldMapPoint(const InputPanel& panel, const RegionalSeparators& separators);

} // namespace kladomer
