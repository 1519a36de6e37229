#pragma once
// The point's place in the 1:1 000 000 grid of the International Map of the
// World, and the quarter test shared by every halving scale below 1:100 000.
//
// Latitudes are magnitudes throughout: "upper" and "north" mean away from the
// equator, "lower" and "south" toward it, in both hemispheres.  Longitudes
// keep their sign for the zone and for every offset inside a sheet (offsets
// grow eastward); only the frames use the longitude's magnitude.

#include <string_view>

#include "input/inputpoint.h"

namespace kladomer {

/// Where the point lies in its 1:1 000 000 sheet (4° × 6°).  Built once per
/// section and read by every scale line.
struct ImwPosition {
    double latitude;     ///< degrees, magnitude of InputPoint::latitude
    double longitude;    ///< degrees east of Greenwich, west negative
    double lonMagnitude; ///< |longitude|
    double rowNumber;    ///< whole(latitude × 0.25) + 1; 1 is the row at the equator
    char rowLetter;      ///< A … V for rows 1 … 22; Z for row 23 and beyond
    double zone;         ///< 6° column: 1 for 180° W to 174° W, 31 for 0° to 6° E
    double latInSheet;   ///< degrees above the equator-side edge of the sheet, 0 ≤ v < 4
    double lonInSheet;   ///< degrees east of the sheet's western edge, 0 ≤ v < 6
    std::string_view latLabel; ///< "S" north, "J" south
    std::string_view lonLabel; ///< "V (G)" east of Greenwich, "Z (G)" west
};

/// The position of `point` (reads `latitude` and `longitude`).
///
/// Beyond the ordinary ranges, which the input step lets through after its
/// range message:
/// - latitudes of 92° and more (rows 24 and up) keep the letter Z of the
///   polar row, and their frames are written as computed;
/// - longitudes east of 180° E carry the zone
///   numbering on past 60 (61, 62, …), unfolded, matching their frames;
/// - longitudes west of 180° W carry it on below 1
///   (0, −1, …): the column is found by rounding down, so lonInSheet stays
///   within its sheet and the designation agrees with the frame.
/// From 180° W on, rounding down is the plain truncation.
ImwPosition MakeImwPosition(const InputPoint& point);

/// The row letter of a 1:1 000 000 row number (a whole number held as a
/// double): A to V for 1 to 22, Z for everything else (row 23 at 88° and
/// above, and the rows beyond the pole).
char ImwRowLetter(double rowNumber);

enum class Quarter { UpperWest, UpperEast, LowerWest, LowerEast, None };

/// The quarter of a sheet of height `height` and width `width` holding a
/// point `dLat` above its lower edge and `dLon` east of its western edge.
/// Halves are open at the lower (western) end and closed at the upper
/// (eastern) end: upper when height/2 < dLat <= height, lower when
/// 0 < dLat <= height/2, and likewise east and west.  An offset of 0, or one
/// outside the sheet, gives Quarter::None.
Quarter SelectQuarter(double dLat, double dLon, double height, double width);

} // namespace kladomer
