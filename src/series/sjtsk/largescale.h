#pragma once
// Sheets of the large-scale maps in S-JTSK (basic large-scale map, cadastral
// map, SMO-5, SMH-5).  Every sheet hangs off the SMO-5 block grid: a block is
// split into 10 × 10 sheets 1:5 000 (2 500 m in Y by 2 000 m in X), each
// sheet into quarters down to 1:250, and the 1:2 000 sheet also into 10 × 10
// sheets 1:200 (strips of 125 m in Y and 100 m in X).

#include <numbers>
#include <string_view>

namespace kladomer {

inline constexpr std::string_view LargeScaleMapsHeading =
    "Základní mapa velkých měřítek, katastrální mapa, SMO—5 a SMH—5";

/// Quarter number given when the position lies on no quarter.
inline constexpr double NoQuarter = std::numbers::pi;
/// Strip index given when the position lies in no strip.
inline constexpr double NoStrip = 999999;

/// Quarter of a sheet W (in Y) by H (in X) in metres holding the position
/// fy, fx measured from the sheet's lower-Y (east) and lower-X (north) edges:
/// 1 north-west, 2 north-east, 3 south-west, 4 south-east.  Lower bounds are
/// open, upper bounds closed, so a position on the middle line belongs to the
/// lower-Y / lower-X quarter.  NoQuarter when fy or fx lies outside (0, W] or
/// (0, H].
double QuarterNumber(double fy, double fx, double w, double h);

/// Index k = 0 … 9 of the strip k·w < p ≤ (k + 1)·w holding the position p
/// (metres from the lower edge of a 1:2 000 sheet); NoStrip when none does.
double StripIndex(double p, double w);

} // namespace kladomer
