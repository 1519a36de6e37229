// Křovák's projection with the ellipsoid-to-sphere step replaced by fixed
// polynomials in the latitude (accurate to about 1e-7″ over the territory),
// followed by the textbook steps on the Gauss sphere and the cone.  Local
// names follow the published formula: U, V sphere latitude and longitude,
// S, D cartographic latitude and longitude, rho and eps polar coordinates in
// the plane.  Y grows westward, X southward; both positive in the territory.

#include "geodesy/krovak.h"

#include <cmath>

namespace kladomer {
namespace {

constexpr double Rho = 57.29577951308232; // degrees per radian, 180/π

double SinD(double a) { return std::sin(a / Rho); }
double CosD(double a) { return std::cos(a / Rho); }
double TanD(double a) { return std::tan(a / Rho); }

constexpr double S0 = 78.5;                  // standard parallel on the cone
constexpr double N = 0.9799247046208296;     // sin(S0), cone constant
constexpr double Rho0 = 1298039.004615176;   // R·0.9999 / tan(S0), metres
constexpr double Uk = 59.71186025;           // 59°42′42.6969″ pole latitude on the sphere
constexpr double Vk = 42.52539368055555;     // 42°31′31.41725″ pole longitude, east of Ferro
constexpr double U0 = 49.45995729166667;     // 49°27′35.84625″ sphere latitude of φ 49.5
constexpr double Alpha = 1.000597498372;     // sphere longitude / ellipsoid longitude
constexpr double FourPi = 12.566370614359172;

double T0() { return TanD(S0 / 2.0 + 45.0); }

} // namespace

SjtskCoordinates GeographicToSjtsk(double latitude, double longitudeFerro)
{
    const double t = latitude - 49.5;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double t5 = t4 * t;
    // Ellipsoid to Gauss sphere, summed from the lowest power up.
    const double dU = 0.998585979496 * t + 0.00008650351075 * t2 - 0.0000001510901 * t3
                      - 0.00000001173673 * t4 - 0.0000000000018 * t5;
    const double U = dU + U0;
    const double dV = Vk - Alpha * longitudeFerro;

    const double S = std::asin(SinD(Uk) * SinD(U) + CosD(Uk) * CosD(U) * CosD(dV)) * Rho;
    const double D = std::asin(CosD(U) * SinD(dV) / CosD(S)) * Rho;

    const double rho = Rho0 * std::pow(T0() / TanD(S / 2.0 + 45.0), N);
    const double eps = N * D;
    return {rho * SinD(eps), rho * CosD(eps)};
}

GeographicCoordinates SjtskToGeographic(double y, double x)
{
    if (y == 0.0)
        y = 0.00000001;
    if (x == 0.0)
        x = 0.00000001;

    const double rho = std::sqrt(y * y + x * x);
    double eps = std::atan2(y, x);
    if (eps < 0.0)
        eps += FourPi; // not 2π: kept as the program has always done for nonsense input
    eps *= Rho;

    const double D = eps / N;
    const double S = 2.0 * (std::atan(T0() / std::pow(rho / Rho0, 1.0 / N)) * Rho - 45.0);
    const double U = std::asin(SinD(Uk) * SinD(S) - CosD(Uk) * CosD(S) * CosD(D)) * Rho;
    const double dV = std::asin(SinD(D) * CosD(S) / CosD(U)) * Rho;
    const double V = Vk - dV;

    const double t = U - U0;
    const double t2 = t * t;
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    const double latitude = 49.5 + 1.001416022789 * t - 0.00008687150417 * t2
                            + 0.0000001670197 * t3 + 0.00000001175089 * t4;
    return {latitude, V / Alpha};
}

} // namespace kladomer
