#include "geodesy/angles.h"

#include <cmath>

namespace kladomer {

WholeAndFraction SplitWhole(double x)
{
    const double whole = std::trunc(x);
    return {whole, x - whole};
}

DmsAngle DegreesToDms(double degrees)
{
    const auto [d, degreeFraction] = SplitWhole(degrees);
    const auto [m, minuteFraction] = SplitWhole(degreeFraction * 60.0);
    DmsAngle angle{d, m, minuteFraction * 60.0};
    // A value that stands for a whole minute but lies a hair below it
    // (49°10′ held as 49.166666666666664) carries into the next minute.
    if (angle.seconds >= 59.999999999) {
        angle.seconds = 0.0;
        angle.minutes += 1.0;
        if (angle.minutes == 60.0) {
            angle.minutes = 0.0;
            angle.degrees += 1.0;
        }
    }
    return angle;
}

double DmsToDegrees(double degrees, double minutes, double seconds)
{
    return (minutes * (1.0 / 60.0) + degrees) + seconds * (1.0 / 3600.0);
}

double FerroToGreenwich(double longitudeFerro)
{
    double r = longitudeFerro - FerroOffset;
    if (r < -180.0)
        r += 360.0;
    return r;
}

double GreenwichToFerro(double longitudeGreenwich)
{
    double r = longitudeGreenwich + FerroOffset;
    if (r > 180.0)
        r -= 360.0;
    return r;
}

} // namespace kladomer
