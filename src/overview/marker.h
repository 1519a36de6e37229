#pragma once
// Where the overview pictures put a point, and where the marker picture goes
// so that its hot spot lies on it.
//
// The Czech picture (490 × 293) is drawn in the S-JTSK plane without rotation:
// columns grow eastward (toward smaller Y), rows southward (toward larger X).
// Anchors: Y 431804 m at column 486, Y 904534 m at column 7, X 935199 m at
// row 0, X 1211636 m at row 281.
//
// The world picture (595 × 299) is equirectangular: longitude −180° at the
// left edge, +180° just past the last column; latitude +90° at the top edge,
// −90° just below the last row.
//
// Pixel positions in both pictures count from 0 at the top-left pixel; a
// point at position (c, r) lies on the centre of pixel (c, r).

namespace kladomer {

/// The marker picture is 10 × 10 pixels; its pixel (5, 5) marks the point.
inline constexpr int MarkerSize = 10;
inline constexpr int MarkerHotSpot = 5;

inline constexpr int CzechMapWidth = 490;
inline constexpr int CzechMapHeight = 293;
inline constexpr int WorldMapWidth = 595;
inline constexpr int WorldMapHeight = 299;

/// The marker's rounding: the whole part of t cut toward zero, plus 1 when
/// the fraction is at least 0.5.  A negative t is only cut (−3.7 gives −3).
double MarkerRound(double t);

/// S-JTSK Y (metres, grows westward) → columns east of the picture's eastern
/// anchor, (Y − 431804) × 479 / 472730; not rounded.
double CzechMapScaledY(double y);
/// S-JTSK X (metres, grows southward) → rows below the picture's top,
/// (X − 935199) × 281 / 276437; not rounded.
double CzechMapScaledX(double x);

/// Longitude in degrees east of Greenwich → picture column,
/// (λ + 180) × 595 / 360; not rounded.
double WorldMapScaledLongitude(double longitude);
/// Latitude in degrees, north positive → picture row, (90 − φ) × 299 / 180;
/// not rounded.
double WorldMapScaledLatitude(double latitude);

/// Top-left corner of the marker control in window pixels.  Never clamped: a
/// point off the picture puts the marker off the picture, or off the window.
struct MarkerPosition {
    double left;
    double top;
};

/// Marker of the Czech map for an S-JTSK point: top = R(scaled X) − 5,
/// left = 481 − R(scaled Y).  The point lies at column 486 − R(scaled Y),
/// row R(scaled X) of the picture.
MarkerPosition CzechMapMarker(double y, double x);

/// Marker of the world map: top = R(scaled φ) − 5, left = R(scaled λ) − 5.
/// `longitude` east of Greenwich, taken as it is (no wrap).
MarkerPosition WorldMapMarker(double latitude, double longitude);

} // namespace kladomer
