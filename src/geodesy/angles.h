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

/// Longitude of the Ferro meridian west of Greenwich: 17°39′59.7354″.
inline constexpr double FerroOffset = 17.6665931666667;

/// Longitude east of Ferro → east of Greenwich; below −180 adds 360.
double FerroToGreenwich(double longitudeFerro);
/// Longitude east of Greenwich → east of Ferro; above 180 subtracts 360.
double GreenwichToFerro(double longitudeGreenwich);

} // namespace kladomer
