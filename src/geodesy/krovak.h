#pragma once
// Křovák's oblique conformal conic projection of S-JTSK on the Bessel
// ellipsoid.  Y grows westward, X southward; both positive in the territory.
// Longitudes are counted east of Ferro in both directions.

namespace kladomer {

struct SjtskCoordinates {
    double y; ///< metres, grows westward
    double x; ///< metres, grows southward
};

struct GeographicCoordinates {
    double latitude;  ///< decimal degrees
    double longitude; ///< decimal degrees east of Ferro
};

/// Geographic (Bessel) latitude and longitude east of Ferro → S-JTSK Y, X.
SjtskCoordinates GeographicToSjtsk(double latitude, double longitudeFerro);

/// S-JTSK Y, X → latitude and longitude east of Ferro.  A Y or X of exactly 0
/// is taken as 0.00000001 so the result stays finite.
GeographicCoordinates SjtskToGeographic(double y, double x);

} // namespace kladomer
