#pragma once
// Whole part and fraction, degrees/minutes/seconds, and the shift of a
// longitude between the Greenwich and the Ferro meridian.

namespace kladomer {

struct WholeAndFraction {
    double whole;    ///< x truncated toward zero
    double fraction; ///< x − whole, same sign as x, magnitude below 1
};

/// Splits x into its whole part (truncation toward zero) and fraction; both
/// exact.  SplitWhole(-2.5) is {-2, -0.5}.
WholeAndFraction SplitWhole(double x);

/// Whole degrees, whole minutes and seconds of an angle.
struct DmsAngle {
    double degrees;
    double minutes;
    double seconds;
};

/// Decimal degrees (a magnitude) to degrees, minutes, seconds.  Seconds of
/// 59.999999999 or more carry into the next minute (and 60 minutes into the
/// next degree); seconds are not rounded otherwise.
DmsAngle DegreesToDms(double degrees);

/// d + m/60 + s/3600, formed as (m·(1/60) + d) + s·(1/3600).  No range check.
double DmsToDegrees(double degrees, double minutes, double seconds);

/// Longitude of the Ferro meridian west of Greenwich: 17°39′59.7354″, the
/// program's own value, by which the report has always turned longitudes
/// east of Ferro to Greenwich and back (its echo, its IMW sheets).
inline constexpr double FerroOffset = 17.6665931666667;

/// Ferro west of Greenwich as EPSG counts it for the Bessel longitudes of
/// S-JTSK (EPSG:4818 and the Bessel latitude and longitude of EPSG:4156):
/// 17° 40′ exactly.  Both exist because the report's sheets must stay the
/// ones it has always named, while a point handed to PROJ or taken back from
/// it must be the point PROJ means: longitudes cross between the two only
/// through this offset, never through FerroOffset (the two differ by
/// 0.2646″, about 5 m on the ground).
inline constexpr double EpsgFerroOffset = 17.0 + 40.0 / 60.0;

/// Longitude east of Ferro → east of Greenwich; below −180 adds 360.
double FerroToGreenwich(double longitudeFerro);
/// Longitude east of Greenwich → east of Ferro; above 180 subtracts 360.
double GreenwichToFerro(double longitudeGreenwich);

} // namespace kladomer
