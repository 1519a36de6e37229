#include "overview/mappoint.h"

#include <string_view>

#include "geodesy/angles.h"
#include "geodesy/krovak.h"
#include "input/texttonumber.h"

namespace kladomer {
namespace {

/// Converts one field; on failure records the message and returns nothing.
std::optional<double> ReadField(const std::string& text, const RegionalSeparators& separators,
                                std::optional<std::string>& conversionError)
{
    std::optional<double> value = TextToNumber(text, separators);
    if (!value)
        conversionError = ConversionFailureMessage(text);
    return value;
}

/// Degrees, minutes and seconds of three fields joined into decimal degrees;
/// exactly 0 becomes 0.00000001 so that the sign of the hemisphere still
/// applies, then negated for the southern or western hemisphere.
std::optional<double> ReadAngle(const std::string& degrees, const std::string& minutes,
                                const std::string& seconds, bool negative,
                                const RegionalSeparators& separators,
                                std::optional<std::string>& conversionError)
{
    const std::optional<double> d = ReadField(degrees, separators, conversionError);
    if (!d)
        return std::nullopt;
    const std::optional<double> m = ReadField(minutes, separators, conversionError);
    if (!m)
        return std::nullopt;
    const std::optional<double> s = ReadField(seconds, separators, conversionError);
    if (!s)
        return std::nullopt;
    double angle = DmsToDegrees(*d, *m, *s);
    if (angle == 0)
        angle = 0.00000001;
    return negative ? -angle : angle;
}

bool AnyGeographicFieldEmpty(const InputPanel& panel)
{
    return panel.latDeg.empty() || panel.latMin.empty() || panel.latSec.empty()
           || panel.lonDeg.empty() || panel.lonMin.empty() || panel.lonSec.empty();
}

} // namespace

CzechMapPoint ReadCzechMapPoint(const InputPanel& panel, const RegionalSeparators& separators)
{
    CzechMapPoint point;
    if (panel.mode == InputMode::Sjtsk) {
        if (panel.yText.empty() && panel.xText.empty())
            return point;
        const std::optional<double> y = ReadField(panel.yText, separators, point.conversionError);
        if (!y)
            return point;
        point.y = *y;
        const std::optional<double> x = ReadField(panel.xText, separators, point.conversionError);
        if (x)
            point.x = *x;
        return point;
    }

    if (AnyGeographicFieldEmpty(panel))
        return point;
    const std::optional<double> latitude = ReadAngle(panel.latDeg, panel.latMin, panel.latSec,
                                                     panel.south, separators, point.conversionError);
    if (!latitude)
        return point;
    const std::optional<double> longitude = ReadAngle(panel.lonDeg, panel.lonMin, panel.lonSec,
                                                      panel.west, separators, point.conversionError);
    if (!longitude)
        return point;
    const double longitudeFerro = panel.ferro ? *longitude : GreenwichToFerro(*longitude);
    const SjtskCoordinates sjtsk = GeographicToSjtsk(*latitude, longitudeFerro);
    point.y = sjtsk.y;
    point.x = sjtsk.x;
    return point;
}

WorldMapPoint ReadWorldMapPoint(const InputPanel& panel, const RegionalSeparators& separators)
{
    WorldMapPoint point;
    if (panel.mode == InputMode::Sjtsk) {
        if (panel.yText.empty() && panel.xText.empty())
            return point;
        // The projection runs only once both numbers are read.
        const std::optional<double> y = ReadField(panel.yText, separators, point.conversionError);
        if (!y)
            return point;
        const std::optional<double> x = ReadField(panel.xText, separators, point.conversionError);
        if (!x)
            return point;
        const GeographicCoordinates geographic = SjtskToGeographic(*y, *x);
        point.latitude = geographic.latitude;
        point.longitude = FerroToGreenwich(geographic.longitude);
        return point;
    }

    if (AnyGeographicFieldEmpty(panel))
        return point;
    const std::optional<double> latitude = ReadAngle(panel.latDeg, panel.latMin, panel.latSec,
                                                     panel.south, separators, point.conversionError);
    if (!latitude)
        return point;
    point.latitude = *latitude;
    const std::optional<double> longitude = ReadAngle(panel.lonDeg, panel.lonMin, panel.lonSec,
                                                      panel.west, separators, point.conversionError);
    if (!longitude)
        return point;
    double longitudeGreenwich = panel.ferro ? FerroToGreenwich(*longitude) : *longitude;
    if (longitudeGreenwich < -180)
        longitudeGreenwich += 360;
    point.longitude = longitudeGreenwich;
    return point;
}

} // namespace kladomer
