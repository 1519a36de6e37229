#include "compute/transformedpoint.h"

#include <cmath>

#include "geodesy/angles.h"
#include "input/texttonumber.h"

namespace kladomer {
namespace {

std::string Degrees(double value, const RegionalSeparators& separators)
{
    return FormatWithMask(std::fabs(value), "0.0000000", separators) + "°";
}

/// The typed number with its sign turned: "-742798,75" to "742798,75",
/// "742798" to "-742798", "+1" to "-1".
std::string Negated(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    std::string out(text.substr(0, i));
    if (i < text.size() && text[i] == '-')
        return out + std::string(text.substr(i + 1));
    if (i < text.size() && text[i] == '+')
        return out + "-" + std::string(text.substr(i + 1));
    return out + "-" + std::string(text.substr(i));
}

/// Inside the window of the territory, where the input step takes an S-JTSK
/// point; a point outside it is given as a geographic point.
bool InsideSjtskWindow(double y, double x)
{
    return x >= 900000.0 && x <= 1400000.0 && y >= 10000.0 && y <= 950000.0;
}

/// The geographic panel of a point outside the window: its S-JTSK latitude
/// and longitude on the Bessel ellipsoid, PROJ's Greenwich longitude taken
/// through Ferro (17° 40′ east of it for EPSG) to the program's Greenwich, so
/// that the echo's Ferro longitude is the one the plane point would give.
/// The values go in the degree fields in the locale's format, to 1e-12°.
InputPanel GeographicPanel(const datum::ToGeographic& bessel, const RegionalSeparators& separators)
{
    const double longitude = FerroToGreenwich(bessel.longitude + EpsgFerroOffset);
    InputPanel panel;
    panel.mode = InputMode::Geographic;
    panel.latDeg = FormatWithMask(std::fabs(bessel.latitude), "0.000000000000", separators);
    panel.latMin = panel.latSec = panel.lonMin = panel.lonSec = "0";
    panel.lonDeg = FormatWithMask(std::fabs(longitude), "0.000000000000", separators);
    panel.south = bessel.latitude < 0;
    panel.west = longitude < 0;
    return panel;
}

} // namespace

EpsgBesselPoint EpsgBesselPointOf(const InputPoint& point)
{
    return {point.latitude, GreenwichToFerro(point.longitude) - EpsgFerroOffset};
}

datum::ToWgs84 InputPointToWgs84(const InputPoint& point)
{
    if (point.insideTerritory)
        return datum::SjtskToWgs84({point.y, point.x});
    const EpsgBesselPoint bessel = EpsgBesselPointOf(point);
    return datum::BesselPointToWgs84(bessel.latitude, bessel.longitude);
}

std::string Wgs84PointText(datum::Wgs84Point point, const RegionalSeparators& separators)
{
    return Degrees(point.latitude, separators) + (point.latitude < 0 ? " j. š., " : " s. š., ")
           + Degrees(point.longitude, separators) + (point.longitude < 0 ? " z. d." : " v. d.");
}

TransformedInput PrepareWgs84Input(datum::Wgs84Point point, const RegionalSeparators& separators)
{
    TransformedInput input;
    const datum::ToPlane plane = datum::Wgs84ToSjtsk(point);
    if (plane.ok && InsideSjtskWindow(plane.point.y, plane.point.x)) {
        input.panel.mode = InputMode::Sjtsk;
        input.panel.yText = FormatWithMask(plane.point.y, "0.0000", separators);
        input.panel.xText = FormatWithMask(plane.point.x, "0.0000", separators);
    } else {
        // Outside the territory (or beyond where the plane reaches): the
        // geographic point on the Bessel ellipsoid, which gets its IMW sheets
        // anywhere on the globe.
        const datum::ToGeographic bessel = datum::Wgs84ToBessel(point);
        if (!bessel.ok) {
            input.error = plane.ok ? bessel.error : plane.error;
            return input;
        }
        input.panel = GeographicPanel(bessel, separators);
    }
    input.wgs84 = point;
    input.leadingLines.push_back({std::string(PastedWgs84Prefix) + Wgs84PointText(point, separators) + " ("
                                      + datum::TransformationLabel + ")",
                                  ReportColour::Blue});
    if (!plane.withinAreaOfUse)
        input.leadingLines.push_back({std::string(ApproximateLine), ReportColour::Red});
    input.ok = true;
    return input;
}

TransformedInput PrepareEpsg5514Input(std::string_view easting, std::string_view northing,
                                      const RegionalSeparators& separators)
{
    TransformedInput input;
    const std::optional<double> e = TextToNumber(easting, separators);
    const std::optional<double> n = e ? TextToNumber(northing, separators) : std::nullopt;
    if (!e || !n) {
        input.error = ConversionFailureMessage(e ? northing : easting);
        return input;
    }
    input.panel.mode = InputMode::Sjtsk;
    input.panel.yText = Negated(easting);
    input.panel.xText = Negated(northing);
    if (!InsideSjtskWindow(-*e, -*n)) {
        // Outside the territory: the geographic point of the plane point.
        const datum::ToWgs84 wgs84 = datum::SjtskToWgs84({-*e, -*n});
        const datum::ToGeographic bessel =
            wgs84.ok ? datum::Wgs84ToBessel(wgs84.point) : datum::ToGeographic{false, 0, 0, wgs84.error};
        if (bessel.ok) {
            input.panel = GeographicPanel(bessel, separators);
            input.wgs84 = wgs84.point;
        }
    }
    input.leadingLines.push_back({std::string(PastedEpsg5514Prefix) + "E = " + FormatWithMask(*e, "0.0000", separators)
                                      + ", N = " + FormatWithMask(*n, "0.0000", separators)
                                      + " (S-JTSK / Krovak East North, Y = −E, X = −N, bez transformace)",
                                  ReportColour::Blue});
    input.ok = true;
    return input;
}

TransformedInput PreparePastedInput(const PastedPoint& point, const RegionalSeparators& separators)
{
    if (point.system == PastedPoint::System::Wgs84)
        return PrepareWgs84Input({point.wgs84.latitude, point.wgs84.longitude}, separators);
    return PrepareEpsg5514Input(FormatWithMask(point.epsg5514.easting, "0.0000", separators),
                                FormatWithMask(point.epsg5514.northing, "0.0000", separators),
                                separators);
}

void AppendWgs84Echo(double y, double x, ResultsReport& report, const RegionalSeparators& separators)
{
    report.AppendLine(Wgs84EchoHeading, ReportColour::Blue);
    const datum::ToWgs84 back = datum::SjtskToWgs84({y, x});
    if (!back.ok) {
        report.AppendLine(back.error, ReportColour::Red);
        return;
    }
    report.AppendLine("\t" + Wgs84PointText(back.point, separators));
    if (!back.withinAreaOfUse)
        report.AppendLine(ApproximateLine, ReportColour::Red);
}

} // namespace kladomer
