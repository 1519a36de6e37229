/*
 * Scales a map point linearly to picture pixels, rounds, and then offsets by the hot spot to get
 * the marker's corner.
 */
#include "overview/marker.h"

#include <cmath>

namespace kladomer {

// A negative fraction never reaches 0.5, so −0.608 becomes 0; NaN comes back as NaN.
double MarkerRound(double t)
{
    const double whole = std::trunc(t);
    return t - whole >= 0.5 ? whole + 1 : whole;
}

// Multiplying first keeps exact halves: Y 668169 gives 239.5.
double CzechMapScaledY(double y) { return (y - 431804) * 479 / 472730; }
double CzechMapScaledX(double x) { return (x - 935199) * 281 / 276437; }

double WorldMapScaledLongitude(double longitude) { return (longitude + 180) * 595 / 360; }
double WorldMapScaledLatitude(double latitude) { return (90 - latitude) * 299 / 180; }

MarkerPosition CzechMapMarker(double y, double x)
{
    const double row = MarkerRound(CzechMapScaledX(x));
    // Rounded before mirroring: 239.5 becomes 240 and left 241, whereas rounding 481 − 239.5 would
    // give 242.
    const double fromEast = MarkerRound(CzechMapScaledY(y));
    // The eastern anchor sits at column 486 = 474 + 7 + hot spot 5.
    return MarkerPosition{474 - fromEast + 7, row - MarkerHotSpot};
}

MarkerPosition WorldMapMarker(double latitude, double longitude)
{
    const double row = MarkerRound(WorldMapScaledLatitude(latitude));
    const double column = MarkerRound(WorldMapScaledLongitude(longitude));
    return MarkerPosition{column - MarkerHotSpot, row - MarkerHotSpot};
}

} // namespace kladomer
