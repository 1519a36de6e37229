#pragma once
// A point as users paste it from a GPS receiver, a phone, a web map or a GIS:
// WGS 84 latitude and longitude in any of the usual notations, or an
// EPSG:5514 (S-JTSK / Krovak East North) easting and northing.
//
// WGS 84 texts read here (latitude first unless the letters say otherwise):
//   signed decimal degrees        "50.0875 14.4214", "50.0875, 14.4214", "-33.9 -70.6"
//   hemisphere letters            "50.0875N, 14.4214E", "N 50.0875 E 14.4214",
//                                 "14.4214E 50.0875N", Czech "50.0875S 14.4214V"
//   degrees and decimal minutes   "N 50°5.250', E 14°25.284'"
//   degrees, minutes, seconds     "50°5'15.000\"N 14°25'17.040\"E", also with ′ ″ and spaces
//   the report's own line         "50,0875000° s. š., 14,4214000° v. d."
//   decorated pairs               "(50.0875, 14.4214)", "Lat: 50.0875 Lon: 14.4214"
//   links                         "geo:50.0875,14.4214" (RFC 5870), OpenStreetMap's
//                                 "?mlat=…&mlon=…#map=15/…/…", "…/@50.0875,14.4214,15z",
//                                 "?x=14.4214&y=50.0875", "?q=50.0875,14.4214"
// A link of another kind is refused with a message saying so.
// A full stop is always the decimal mark.  A comma between two digits is a
// decimal mark only where it cannot be the separator of the two coordinates:
// "50,0875 14,4214" and "50,1 14,5" (two numbers each with one comma, a blank
// between them) are read with decimal commas, "50,14" as 50 and 14, and a
// text that reads both ways ("50,1 14") is refused.
//
// Hemisphere letters, in either case: N north, E east, W west (English);
// J south ("jih"), V east ("východ"), Z west ("západ") (Czech); and S, which
// is north in Czech ("sever") but south in English.  S is read as north when
// the longitude carries a Czech letter (V, Z), and the text is refused when
// the longitude carries an English one (E, W), because "50S 14E" is a
// southern point to an English reader and a northern one to a Czech reader.
// For a southern latitude write J, a minus sign, or "j. š.".
//
// Anything that does not read as exactly one point is refused with a message
// that quotes the text: one or three numbers where two are wanted, a number
// that could belong to either coordinate, a hemisphere on one coordinate
// only, two latitudes, a sign together with a letter, minutes or seconds of
// 60 or more, a latitude beyond 90° or a longitude beyond 180°, any other
// character.

#include <optional>
#include <string>
#include <string_view>

#include "report/numberformat.h"

namespace kladomer {

/// WGS 84 in decimal degrees, north and east positive.
struct PastedWgs84 {
    double latitude = 0;
    double longitude = 0;
};

/// EPSG:5514 in metres: E = -Y (eastward), N = -X (northward).
struct PastedEpsg5514 {
    double easting = 0;
    double northing = 0;
};

struct PastedPoint {
    enum class System { Wgs84, Epsg5514 };
    System system = System::Wgs84;
    PastedWgs84 wgs84;       ///< when system is Wgs84
    PastedEpsg5514 epsg5514; ///< when system is Epsg5514
};

/// A pasted point, or the message why the text was refused (quoting it).
struct PastedReading {
    std::optional<PastedPoint> point;
    std::string error;
};

/// Reads a WGS 84 text in the notations above.
PastedReading ReadWgs84Text(std::string_view text);

/// Reads an EPSG:5514 "E N" pair: two numbers in the locale's format
/// (TextToNumber) or, failing that, with the other decimal mark (a GIS prints
/// a full stop whatever the locale), separated by blanks; a comma or
/// semicolon after the first is a separator when it is not the decimal mark.
/// Any values are accepted; the territory check comes later, as for S-JTSK
/// Y, X.
PastedReading ReadEpsg5514Text(std::string_view text, const RegionalSeparators& separators);

/// Reads a text that may be either: WGS 84 when it reads as WGS 84 (whose
/// values never exceed 180), otherwise EPSG:5514 when both values lie in the
/// window of the territory (E from −950 000 to −10 000 m, N from −1 400 000
/// to −900 000 m), never any other pair of numbers.  When neither reads, the
/// WGS 84 message is given, or one saying the pair is neither.
PastedReading ReadPastedText(std::string_view text, const RegionalSeparators& separators);

} // namespace kladomer
